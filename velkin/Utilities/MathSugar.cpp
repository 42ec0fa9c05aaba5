/*
 * Vector, angle and transform helpers that keep no state between calls.
 */
#include "velkin/Utilities/MathSugar.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <glm/geometric.hpp>

namespace Velkin::Utilities {
namespace {

// Very short vectors become zero instead of being divided by a length near zero.
glm::vec2 Normalize(const glm::vec2& v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : glm::vec2(0);
}

}  // namespace

float MathSugar::Angle360(const glm::vec2& p1, const glm::vec2& p2, const glm::vec2& o) {
    const bool atOrigin = glm::dot(o, o) < 1e-10f;
    // Both directions are unit length or zero; a zero one makes d zero, which leaves the angle at
    // 0.
    const glm::vec2 u = atOrigin ? Normalize(p1) : Normalize(p1 - o);
    const glm::vec2 v = atOrigin ? Normalize(p2) : Normalize(p2 - o);
    const float d = std::sqrt(glm::dot(u, u) * glm::dot(v, v));
    float angle = 0;
    // Rounding can push the cosine slightly past 1, where acos would return NaN, hence the clamp.
    if (d >= 1e-15f) angle = std::acos(Clamp(glm::dot(u, v) / d, -1.0f, 1.0f)) * 57.29578f;
    const float s = u.x * v.y - u.y * v.x;
    // acos covers only 0 to 180, so a negative cross product picks the other half. From (1, 0) to
    // (0, -1) the angle is 90 and s is -1, giving 270. fmod turns an exact 360 into 0.
    return s < 0 ? std::fmod(360.0f - angle, 360.0f) : angle;
}

glm::vec3 MathSugar::SignedClamp(const glm::vec3& v, const glm::vec3& limits) {
    return {Clamp(v.x, -limits.x, limits.x), Clamp(v.y, -limits.y, limits.y), Clamp(v.z, -limits.z, limits.z)};
}

float MathSugar::FactorRange(float factor, float min, float max) {
    const float hi = min > max ? min : max;
    const float lo = min > max ? max : min;
    return hi + (hi - lo) * factor;
}

void MathSugar::LookAtOnlyY(Engine::Transform& origin, const Engine::Transform& lookAtTarget) {
    origin.LookAt(SetY(lookAtTarget.Position(), origin.Position().y));
}

float MathSugar::DistanceTo(const glm::vec3& from, const glm::vec3& to) { return glm::length(to - from); }

bool MathSugar::InRange(const Engine::Transform& from, const Engine::Transform& to, float d) {
    const glm::vec3 delta = to.Position() - from.Position();
    // Compares squares to avoid a square root; a distance of exactly d is out of range.
    return glm::dot(delta, delta) < d * d;
}

Engine::Transform* MathSugar::Closest(const Engine::Transform& from, std::span<Engine::Transform* const> to) {
    if (to.empty()) throw std::out_of_range("Closest needs at least one transform.");
    // Fallback answer if no distance compares below best, as with NaN positions.
    Engine::Transform* candidate = to[0];
    float best = std::numeric_limits<float>::max();
    const glm::vec3 origin = from.Position();
    for (Engine::Transform* t : to) {
        const glm::vec3 delta = t->Position() - origin;
        const float distance = glm::dot(delta, delta);
        if (distance < best) {
            best = distance;
            candidate = t;
        }
    }
    return candidate;
}

}  // namespace Velkin::Utilities
