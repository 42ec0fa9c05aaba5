/*
 * Samples a time-sorted key list by walking to the first segment that ends at or after t.
 */
#include "velkin/UI/ColorGradient.h"

#include "engine/core/FieldCodec.h"

namespace Velkin::UI {

Engine::Color ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return Engine::Color::White();
    if (t <= keys.front().time) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        // Two keys at one time make a hard step: t equal to that time still gets the earlier
        // colour.
        if (t > b.time) continue;
        const float span = b.time - a.time;
        // Keys at 0.2 and 0.6 with t at 0.3 give 0.1 / 0.4, a quarter of the way.
        return span > 0 ? Engine::Color::Lerp(a.color, b.color, (t - a.time) / span) : b.color;
    }
    return keys.back().color;
}

void ColorGradient::Key::Describe(Engine::StructFields<Key>& fields) {
    fields.Field("time", &Key::time).Field("color", &Key::color);
}

void ColorGradient::Describe(Engine::StructFields<ColorGradient>& fields) {
    fields.Field("keys", &ColorGradient::keys);
}

}  // namespace Velkin::UI
