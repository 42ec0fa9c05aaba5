#include "engine/tween/EaseCurve.h"

#include <algorithm>

namespace Engine {

EaseCurve::EaseCurve(std::span<const Keyframe> keys) { Assign(keys); }

void EaseCurve::Assign(std::span<const Keyframe> keys) {
    keys_.assign(keys.begin(), keys.end());
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float EaseCurve::Evaluate(float t) const {
    if (keys_.empty()) return t;
    if (!(t > keys_.front().time)) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    const float u = (t - a.time) / span;
    const float u2 = u * u, u3 = u2 * u;
    const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

EaseCurve EaseCurve::Linear() {
    const Keyframe keys[] = {{0, 0, 1, 1}, {1, 1, 1, 1}};
    return EaseCurve(keys);
}

}  // namespace Engine
