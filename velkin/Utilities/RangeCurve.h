#pragma once

#include <glm/vec2.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Velkin::Utilities {

// Maps a value inside `range` onto the curve. Inside the range `factor` scales the
// curve's input; outside it scales the curve's end values.
struct RangeCurve {
    float factor = 1;
    Engine::AnimationCurve curve;
    glm::vec2 range{0, 1};

    float Min() const { return range.x < range.y ? range.x : range.y; }
    float Max() const { return range.x < range.y ? range.y : range.x; }
    float Compute(float value) const {
        const float lo = Min(), hi = Max();
        if (value < lo) return curve.Evaluate(0) * factor;
        if (value > hi) return curve.Evaluate(1) * factor;
        return curve.Evaluate(((value - lo) / (hi - lo)) * factor);
    }

    static void Describe(Engine::StructFields<RangeCurve>& f);
};

}  // namespace Velkin::Utilities
