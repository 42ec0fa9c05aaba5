#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/render/CameraComponent.h"
#include "velkin/Core/GameStateMachineUser.h"
#include "velkin/Gameplay/Hand.h"

namespace Velkin {

// Turns taps into thrown papers. The interval between throws is kept in real time, so
// slow motion does not make the player wait longer for the next paper.
class PlayerShooting : public Core::GameStateMachineUser {
public:
    Engine::Ref<Gameplay::Hand> hand;
    float _shotDelay = 0;  // real seconds between throws
    Engine::Ref<Engine::Transform> _shotPoint;
    float _timeOfNextPossibleShot = 0;
    Engine::Ref<Engine::CameraComponent> _camera;  // found at start
    bool _canShot = true;
    // While an attacker runs or leaps at the rider only the attacker still matters: a throw
    // then goes to it wherever the finger lands, so a beginner who taps in that moment is
    // saved even if the tap fell on a mailbox.
    bool _throwAtAttacker = true;

    // Read by whatever plays the game on the player's behalf.
    bool CanShot() const { return _canShot; }
    float TimeOfNextPossibleShot() const { return _timeOfNextPossibleShot; }  // real time
    const Engine::Transform* ShotPoint() const { return _shotPoint.Get(); }
    // The camera found at start; null before start or once it is gone.
    const Engine::CameraComponent* Camera() const { return _camera.Get(); }

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnGameFinish() override;

private:
    void Shot();
    // Where a throw must go because an attacker is coming for the rider, if one is.
    std::optional<glm::vec3> AttackerPoint() const;
};

}  // namespace Velkin
