#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/physics/detail/BulletBridge.h"

namespace Engine {

void BoxCollider::Describe(TypeBuilder& type) {
    Collider::Describe(type);
    type.Field("size", &BoxCollider::size_).Range(-kColliderSizeLimit, kColliderSizeLimit);
}

void BoxCollider::SetSize(const glm::vec3& size) {
    if (!PhysicsDetail::CheckFinite(size, *this, "BoxCollider", "size")) return;
    size_ = size;
    ShapeChanged();
}

void BoxCollider::BuildShape(PhysicsDetail::ShapeFactory& factory, const glm::vec3& scale) const {
    // Negated so that a NaN component is caught too.
    if (!(size_.x > 0 && size_.y > 0 && size_.z > 0)) factory.Positive(0, "size");  // reports the clamp
    glm::vec3 size;
    // Scale counts by magnitude: size 2 at scale -3 gives 6, handed on as half extent 3.
    for (int i = 0; i < 3; ++i)
        size[i] = size_[i] > 0 ? std::max(std::abs(size_[i] * scale[i]), PhysicsDetail::kMinimumSize) : PhysicsDetail::kMinimumSize;
    factory.Box(size * 0.5f);
}

}  // namespace Engine
