#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/detail/BulletBridge.h"

namespace Engine {

void CapsuleCollider::Describe(TypeBuilder& type) {
    Collider::Describe(type);
    type.Field("radius", &CapsuleCollider::radius_)
        .Range(-kColliderSizeLimit, kColliderSizeLimit)
        .Field("height", &CapsuleCollider::height_)
        .Range(-kColliderSizeLimit, kColliderSizeLimit)
        .Field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::SetRadius(float radius) {
    if (!PhysicsDetail::CheckFinite(radius, *this, "CapsuleCollider", "radius")) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!PhysicsDetail::CheckFinite(height, *this, "CapsuleCollider", "height")) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error("The direction of the CapsuleCollider on '" + Name() + "' must be 0, 1 or 2.");
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

void CapsuleCollider::BuildShape(PhysicsDetail::ShapeFactory& factory, const glm::vec3& scale) const {
    // An axis outside 0 to 2 falls back to Y, which also keeps s[axis] in bounds.
    const int axis = direction_ >= 0 && direction_ <= 2 ? direction_ : 1;
    const glm::vec3 s = glm::abs(scale);
    // A capsule stays round, so the larger of the two scales across the axis sets the radius.
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    const float radius = radius_ > 0 ? std::max(radius_ * across, PhysicsDetail::kMinimumSize) : factory.Positive(radius_, "radius");
    const float height = height_ > 0 ? height_ * s[axis] : factory.Positive(height_, "height");
    // With radius 0.5, height 2, axis Y and scale (1, 3, 2) the radius is 1, the height 6 and the
    // middle part 4. A height under two radii gives 0, a sphere.
    factory.Capsule(radius, std::max(height - 2 * radius, 0.0f), axis);
}

}  // namespace Engine
