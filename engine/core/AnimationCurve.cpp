/*
 * Evaluates keyframed curves by cubic Hermite interpolation, holding the first or last value
 * outside the keyed range.
 */
#include "engine/core/AnimationCurve.h"

#include "engine/core/FieldCodec.h"

#include <algorithm>

namespace Engine {

// Needs at least one key, sorted by time; Evaluate covers the empty curve.
float EvaluateKeys(std::span<const Keyframe> keys, float time) {
    if (!(time > keys.front().time)) return keys.front().value;  // NaN lands here too
    if (time >= keys.back().time) return keys.back().value;
    // The checks above keep time between the ends, so both next and the key before it exist.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    const float t = (time - a.time) / span;
    const float t2 = t * t, t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    // Tangents are slopes per unit of time, hence the factor span. Keys (0, 0) and (2, 4) with
    // slope 2 give 0.5 + 2 - 0.5 = 2 at time 1.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

float AnimationCurve::Evaluate(float time) const { return keys.empty() ? 0 : EvaluateKeys(keys, time); }

AnimationCurve AnimationCurve::Linear(float time0, float value0, float time1, float value1) {
    // Equal times get slope 0 instead of a division by zero.
    const float slope = time1 != time0 ? (value1 - value0) / (time1 - time0) : 0;
    return {{{time0, value0, slope, slope}, {time1, value1, slope, slope}}};
}

void Keyframe::Describe(StructFields<Keyframe>& f) {
    f.Field("time", &Keyframe::time).Field("value", &Keyframe::value).Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent);
}

void AnimationCurve::Describe(StructFields<AnimationCurve>& f) { f.Field("keys", &AnimationCurve::keys); }

}  // namespace Engine
