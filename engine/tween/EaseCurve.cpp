/*
 * Keeps a time-sorted copy of the given keyframes and evaluates it as an ease.
 */
#include "engine/tween/EaseCurve.h"

#include <algorithm>

namespace Engine {

EaseCurve::EaseCurve(std::span<const Keyframe> keys) { Assign(keys); }

void EaseCurve::Assign(std::span<const Keyframe> keys) {
    keys_.assign(keys.begin(), keys.end());
    // Stable, so keys that share a time stay in the order the caller gave.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float EaseCurve::Evaluate(float t) const { return keys_.empty() ? t : EvaluateKeys(keys_, t); }

EaseCurve EaseCurve::Linear() {
    const Keyframe keys[] = {{0, 0, 1, 1}, {1, 1, 1, 1}};
    return EaseCurve(keys);
}

}  // namespace Engine
