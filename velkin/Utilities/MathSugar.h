#pragma once

#include <concepts>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Transform.h"

namespace Velkin::Utilities {

class MathSugar {
public:
    static bool Between(float i, float a, float b) { return a <= i && i <= b; }
    // Counter-clockwise angle in [0, 360) from direction p1 - o to direction p2 - o.
    static float Angle360(const glm::vec2& p1, const glm::vec2& p2, const glm::vec2& o = {0, 0});
    static float Clamp(float value, float min, float max) { return value < min ? min : value > max ? max : value; }
    // Whole numbers only: Clamp(x, 0, 1) with a float x takes the float form.
    template <std::same_as<int> I>
    static float Clamp(I value, I min, I max) {
        return static_cast<float>(value < min ? min : value > max ? max : value);
    }
    static glm::vec3 SignedClamp(const glm::vec3& v, const glm::vec3& limits);
    static float SignedClamp(float value, float range) { return Clamp(value, -range, range); }
    static float LimitMax(float value, float max) { return value < max ? value : max; }
    static float LimitMin(float value, float min) { return value > min ? value : min; }
    static float Abs(float value) { return value < 0 ? -value : value; }
    static float FactorRange(float factor, float min, float max);
    // Turns `origin` about the vertical only, toward the target at origin's own height.
    static void LookAtOnlyY(Engine::Transform& origin, const Engine::Transform& lookAtTarget);
    static glm::vec3 SetY(const glm::vec3& target, float value) { return {target.x, value, target.z}; }
    static float DistanceTo(const glm::vec3& from, const glm::vec3& to);
    static float DistanceTo(const Engine::Transform& from, const Engine::Transform& to) {
        return DistanceTo(from.Position(), to.Position());
    }
    static bool InRange(const Engine::Transform& from, const Engine::Transform& to, float d);
    // The nearest of `to` (non-empty: an empty list throws std::out_of_range); ties keep
    // the earlier element.
    static Engine::Transform* Closest(const Engine::Transform& from, std::span<Engine::Transform* const> to);
};

}  // namespace Velkin::Utilities
