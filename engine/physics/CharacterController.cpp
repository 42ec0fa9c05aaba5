#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletBridge.h"

namespace Engine {

// Half the default height of 2, so the capsule's foot sits at the object's origin.
CharacterController::CharacterController() { center_ = {0, 1, 0}; }

void CharacterController::Describe(TypeBuilder& type) {
    type.Field("center", &CharacterController::center_)
        .Range(-kColliderOffsetLimit, kColliderOffsetLimit)
        .Field("radius", &CharacterController::radius_)
        .Range(-kColliderSizeLimit, kColliderSizeLimit)
        .Field("height", &CharacterController::height_)
        .Range(-kColliderSizeLimit, kColliderSizeLimit).Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("skinWidth", &CharacterController::skinWidth);
}

void CharacterController::SetRadius(float radius) {
    if (!PhysicsDetail::CheckFinite(radius, *this, "CharacterController", "radius")) return;
    radius_ = radius;
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    if (!PhysicsDetail::CheckFinite(height, *this, "CharacterController", "height")) return;
    height_ = height;
    ShapeChanged();
}

// The axis is fixed to Y, so the wider of the X and Z scales sets the radius.
void CharacterController::BuildShape(PhysicsDetail::ShapeFactory& factory, const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    const float radius = radius_ > 0 ? std::max(radius_ * std::max(s.x, s.z), PhysicsDetail::kMinimumSize)
                                     : factory.Positive(radius_, "radius");
    const float height = height_ > 0 ? height_ * s.y : factory.Positive(height_, "height");
    factory.Capsule(radius, std::max(height - 2 * radius, 0.0f), 1);
}

bool CharacterController::Move(const glm::vec3& displacement) {
    // The end point is checked as well, since an acceptable displacement can still carry a far-off
    // object out of range.
    if (!PhysicsDetail::Finite(displacement) || !PhysicsDetail::Finite(GetTransform().Position() + displacement)) {
        if (!std::exchange(refusalReported_, true))
            Log::Error("CharacterController.Move on '" + Name() +
                       "' was given a displacement that is not finite or leaves the world (1e7); it is ignored.");
        return false;
    }
    Runtime* runtime = Runtime::TryCurrent();
    const float dt = runtime ? runtime->GetTime().DeltaTime() : 0;
    const glm::vec3 before = GetTransform().Position();
    PhysicsWorld::MoveResult result;
    // While disabled the world is not asked: the object stays put, the velocity becomes zero and
    // the result keeps its defaults.
    if (IsActiveAndEnabled())
        result = GetSceneObject().GetScene().Extension<PhysicsWorld>().MoveCharacter(*this, displacement);
    grounded_ = result.grounded;
    // Measured from the positions, so a walk cut short by a wall reports less than was asked for.
    // A zero delta time gives zero instead of a division by it.
    velocity_ = dt > 0 ? (GetTransform().Position() - before) / dt : glm::vec3(0);
    return result.hit;
}

bool CharacterController::SimpleMove(const glm::vec3& speed) {
    if (!PhysicsDetail::Finite(speed)) {
        if (!std::exchange(refusalReported_, true))
            Log::Error("CharacterController.SimpleMove on '" + Name() +
                       "' was given a speed that is not finite or beyond 1e7; it is ignored.");
        return grounded_;
    }
    Runtime* runtime = Runtime::TryCurrent();
    const float dt = runtime ? runtime->GetTime().DeltaTime() : 0;
    if (!(dt > 0)) return grounded_;
    const float gravity = -GetSceneObject().GetScene().Extension<PhysicsWorld>().Gravity().y;
    // Positive means downwards. With gravity 9.81 and dt 0.02 the first step in the air gives a
    // fall speed of 0.1962 and a drop of about 0.0039.
    fallSpeed_ = grounded_ ? 0 : fallSpeed_ + gravity * dt;
    float down = fallSpeed_ * dt;
    // Reach for the ground every move, so standing still keeps the grounded flag.
    if (grounded_) down = std::max(down, 2 * skinWidth);
    Move({speed.x * dt, -down, speed.z * dt});
    // Move has just refreshed grounded_, so a landing ends the fall at once.
    if (grounded_) fallSpeed_ = 0;
    return grounded_;
}

}  // namespace Engine
