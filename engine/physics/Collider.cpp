#include "engine/physics/Collider.h"

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletBridge.h"

namespace Engine {

using namespace PhysicsDetail;

Collider::Collider() : state_(std::make_unique<ColliderState>()) {}

Collider::~Collider() {
    // Runs while state_ still exists, as members are freed after the destructor's body.
    if (state_->world) state_->world->RemoveCollider(*this, false);
}

void Collider::Describe(TypeBuilder& type) {
    type.Field("isTrigger", &Collider::isTrigger_).Field("center", &Collider::center_).Range(-kColliderOffsetLimit, kColliderOffsetLimit);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
    if (!CheckFinite(center, *this, "collider", "centre")) return;
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Before OnEnabled the setters only store their values, and adding the collider later picks
    // them up.
    if (!state_->wanted) return;
    if (PhysicsWorld* world = state_->world) world->RemoveCollider(*this);
    if (IsActiveAndEnabled()) GetSceneObject().GetScene().Extension<PhysicsWorld>().AddCollider(*this);
}

Rigidbody* Collider::AttachedRigidbody() const { return state_->attachedTo ? state_->attachedTo : state_->tag.body; }

glm::vec3 Collider::ShapePosition() const {
    const Transform& t = GetTransform();
    // Scaled first and then rotated, so the offset follows the object's axes: centre (0, 1, 0) at
    // scale 2 lies 2 units along the object's own up.
    return t.Position() + t.Rotation() * (center_ * t.LossyScale());
}

glm::quat Collider::ShapeRotation() const { return GetTransform().Rotation(); }

WorldBounds Collider::Bounds() const {
    const glm::vec3 position = ShapePosition();
    if (!state_->shape) return {position, position};
    btVector3 min, max;
    state_->shape->getAabb(ToBt(position, ShapeRotation()), min, max);
    return {ToGlm(min), ToGlm(max)};
}

void Collider::OnEnabled() {
    state_->wanted = true;
    GetSceneObject().GetScene().Extension<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisabled() {
    // With this cleared, a later setter call cannot put the collider back into the world.
    state_->wanted = false;
    if (state_->world) state_->world->RemoveCollider(*this);
}

void Collider::OnDestroyed() {
    state_->wanted = false;
    if (state_->world) state_->world->RemoveCollider(*this);
}

}  // namespace Engine
