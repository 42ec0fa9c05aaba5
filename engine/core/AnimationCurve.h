#pragma once

#include <span>
#include <vector>

#include "engine/core/TypeBuilderFwd.h"

namespace Engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    static void Describe(StructFields<Keyframe>& f);
};

// Cubic Hermite through keys sorted by time; the first value before the first key, the
// last after the last. `keys` must not be empty.
float EvaluateKeys(std::span<const Keyframe> keys, float time);

// A designer-authored float curve: keys with tangents, cubic Hermite between them,
// constant before the first and after the last key.
struct AnimationCurve {
    std::vector<Keyframe> keys;

    float Evaluate(float time) const;

    static AnimationCurve Linear(float time0, float value0, float time1, float value1);
    static AnimationCurve Constant(float value) { return {{{0, value, 0, 0}}}; }

    static void Describe(StructFields<AnimationCurve>& f);
};

}  // namespace Engine
