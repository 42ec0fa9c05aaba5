#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/VirtualCamera.h"
#include "velkin/Gameplay/Unit.h"

namespace Velkin {

// The rider: a unit seen in first person, with only the throwing hand in view while it
// rides. One per level scene; other parts find it with a scene-wide search. Its root
// carries the collider that triggers and enemies meet.
class Player : public Unit {
public:
    Engine::Ref<Engine::SceneObject> _playerCharacter;  // full body, hidden while riding
    Engine::Ref<Engine::SceneObject> _hand;
    Engine::Ref<Engine::Transform> _runStateHandPoint;
    Engine::Ref<Engine::Transform> _gameOverStateHandPoint;  // kept for content; no pose uses it yet
    Engine::Ref<Engine::VirtualCamera> _loseCam;
    Engine::Ref<Engine::VirtualCamera> _winCam;
    Engine::Ref<Engine::Animator> _bikeAnimator;
    Engine::Ref<Engine::Rigidbody> _bikeRB;
    Engine::Ref<Engine::SceneObject> _confetti;

    void Death() override;
    void OnLose();
    void OnWin();
    // True knocks the bike over sideways (an impulse of 100 toward world -X at the
    // rider); false only makes it kinematic again.
    void BikeRagdollIsActive(bool isActive);

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
};

}  // namespace Velkin
