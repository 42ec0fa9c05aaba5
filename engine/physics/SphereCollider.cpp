#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/physics/detail/BulletBridge.h"

namespace Engine {

void SphereCollider::Describe(TypeBuilder& type) {
    Collider::Describe(type);
    type.Field("radius", &SphereCollider::radius_).Range(-kColliderSizeLimit, kColliderSizeLimit);
}

void SphereCollider::SetRadius(float radius) {
    if (!PhysicsDetail::CheckFinite(radius, *this, "SphereCollider", "radius")) return;
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::BuildShape(PhysicsDetail::ShapeFactory& factory, const glm::vec3& scale) const {
    const float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    // Radius 0.5 under scale (1, -3, 2) gives 1.5. A zero or negative radius goes to Positive,
    // which logs an error.
    const float radius = radius_ > 0 ? std::max(radius_ * largest, PhysicsDetail::kMinimumSize) : factory.Positive(radius_, "radius");
    factory.Sphere(radius);
}

}  // namespace Engine
