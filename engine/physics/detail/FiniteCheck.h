#pragma once

// Internal to engine_physics: what a value must be before it reaches Bullet, and the one
// check the setters make with it.

#include <cmath>
#include <initializer_list>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {
class Component;
}

namespace Engine::PhysicsDetail {

// Positions, sizes, velocities and forces handed to Bullet stay within this bound: its
// bounding boxes are single floats, and a body sent to 1e18 (a speed of 1e20 for one step)
// corrupts the broadphase's memory. Ten thousand kilometres is beyond any street.
constexpr float kWorldLimit = 1e7f;
// Finite and within kWorldLimit: what every vector must be before it reaches Bullet.
inline bool Finite(const glm::vec3& v) {
    return std::abs(v.x) <= kWorldLimit && std::abs(v.y) <= kWorldLimit && std::abs(v.z) <= kWorldLimit;
}
inline bool Finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Whether a setter may take its value. A refused one (`finite` false) leaves one error
// line, "<subject> must be finite<rest>", the subject's parts joined; they are joined only
// then, since some setters run every frame and should not allocate.
bool CheckFinite(bool finite, std::initializer_list<std::string_view> subject, std::string_view rest = ".");

// The wording of the shapes' setters: "The <field> of the <kind> on '<object>' must be
// finite." A number must be finite; a vector also within kWorldLimit.
bool CheckFinite(float value, const Component& owner, std::string_view kind, std::string_view field);
bool CheckFinite(const glm::vec3& value, const Component& owner, std::string_view kind, std::string_view field);

}  // namespace Engine::PhysicsDetail
