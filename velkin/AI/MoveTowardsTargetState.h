#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "velkin/AI/AIState.h"

namespace Velkin::AI::Hunter {

// Runs at a target (direction 1) or away from it (-1), level, at a speed drawn on
// entering; stops on leaving. The character moves through its character controller, or
// through its rigid body's velocity.
class MoveTowardsTargetState : public AIState {
public:
    using TargetSource = std::function<Engine::Transform*()>;

    MoveTowardsTargetState(Engine::Transform& transform, Engine::CharacterController& cc, TargetSource getNearestTarget,
                           glm::vec2 runSpeedRange, int direction, std::string commentary);
    MoveTowardsTargetState(Engine::Transform& transform, Engine::Rigidbody& rb, TargetSource getNearestTarget,
                           glm::vec2 runSpeedRange, int direction);

    void OnEnter() override;
    void Tick() override;
    void OnExit() override;

    Engine::Transform* Target() const { return _target.Get(); }
    float RunSpeed() const { return _runSpeed; }

protected:
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);

private:
    void FaceToEnemy();

    Engine::Ref<Engine::Transform> _transform;
    Engine::Ref<Engine::CharacterController> _cc;
    Engine::Ref<Engine::Rigidbody> _rb;
    TargetSource _getNearestTarget;
    glm::vec2 _runSpeedRange;
    int _direction;
    Engine::Ref<Engine::Transform> _target;
    float _runSpeed = 0;
};

}  // namespace Velkin::AI::Hunter
