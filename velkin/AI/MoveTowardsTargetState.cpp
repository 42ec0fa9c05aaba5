/*
 * Turns the character to face its target, or straight away from it, and drives it forward at a
 * speed drawn on entering. Each tick makes sure there is a target, turns, then sets a velocity
 * along the new heading. Each constructor fills one of the two movers, and the velocity methods
 * use whichever is there.
 */
#include "velkin/AI/MoveTowardsTargetState.h"

#include <glm/geometric.hpp>

#include "engine/core/Error.h"
#include "velkin/Utilities/DMath.h"

namespace Velkin::AI::Hunter {

MoveTowardsTargetState::MoveTowardsTargetState(Engine::Transform& transform, Engine::CharacterController& cc,
                                               TargetSource getNearestTarget, glm::vec2 runSpeedRange, int direction,
                                               std::string commentary)
    : _transform(transform), _cc(cc), _getNearestTarget(std::move(getNearestTarget)), _runSpeedRange(runSpeedRange),
      _direction(direction) {
    SetCommentary(std::move(commentary));
}

MoveTowardsTargetState::MoveTowardsTargetState(Engine::Transform& transform, Engine::Rigidbody& rb,
                                               TargetSource getNearestTarget, glm::vec2 runSpeedRange, int direction)
    : _transform(transform), _rb(rb), _getNearestTarget(std::move(getNearestTarget)), _runSpeedRange(runSpeedRange),
      _direction(direction) {}

glm::vec3 MoveTowardsTargetState::Velocity() const {
    if (const auto* cc = _cc.Get()) return cc->Velocity();
    if (const auto* rb = _rb.Get()) return rb->Velocity();
    return glm::vec3(0);
}

void MoveTowardsTargetState::SetVelocity(const glm::vec3& velocity) {
    if (auto* cc = _cc.Get())
        cc->SimpleMove(velocity);
    else if (auto* rb = _rb.Get())
        rb->SetVelocity(velocity);
}

void MoveTowardsTargetState::OnEnter() {
    // A missing source or a null result leaves the target empty; Tick then asks again.
    _target = Engine::Ref<Engine::Transform>(_getNearestTarget ? _getNearestTarget() : nullptr);
    _runSpeed = Utilities::DMath::RandomFloat(_runSpeedRange);
}

void MoveTowardsTargetState::Tick() {
    if (_target.IsEmpty()) {
        // Entering again asks for a target and also draws a new speed, on each tick until one is
        // found.
        OnEnter();
        if (_target.IsEmpty()) return;
    }
    Engine::Transform* self = _transform.Get();
    if (!self) return;
    // Turning comes first, since Forward() below must already give the new heading.
    FaceToEnemy();
    SetVelocity(self->Forward() * _runSpeed);
}

void MoveTowardsTargetState::OnExit() { SetVelocity(glm::vec3(0)); }

void MoveTowardsTargetState::FaceToEnemy() {
    Engine::Transform& self = *_transform;
    Engine::Transform& target = *_target;
    glm::vec3 d = self.Position() - target.Position();
    // Measured before the height is dropped, so a target directly overhead does not throw.
    if (&target == &self || glm::length(d) < 0.01f) throw Engine::Error("Face to yourself!");
    d.y = 0;
    // Straight above or below there is no level way to face: the character keeps its heading.
    if (glm::dot(d, d) < 1e-8f) return;
    // d points from the target to the character: standing at 0 with the target at z = 5, d is (0,
    // 0, -5), so direction 1 faces +z and -1 faces -z.
    self.SetRotation(Engine::Transform::LookRotation(glm::normalize(-d * static_cast<float>(_direction))));
}

}  // namespace Velkin::AI::Hunter
