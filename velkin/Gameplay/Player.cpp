#include "velkin/Gameplay/Player.h"

#include <glm/geometric.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/render/VirtualCamera.h"
#include "velkin/Core/GameState.h"
#include "velkin/Utilities/ActivationSugar.h"
#include "velkin/Databases/CommonLazyFacade.h"

namespace Velkin {

using Utilities::ActivationSugar;

void Player::Describe(Engine::TypeBuilder& type) {
    Unit::Describe(type);
    type.Field("_playerCharacter", &Player::_playerCharacter)
        .Field("_hand", &Player::_hand)
        .Field("_runStateHandPoint", &Player::_runStateHandPoint)
        .Field("_gameOverStateHandPoint", &Player::_gameOverStateHandPoint)
        .Field("_loseCam", &Player::_loseCam)
        .Field("_winCam", &Player::_winCam)
        .Field("_bikeAnimator", &Player::_bikeAnimator)
        .Field("_bikeRB", &Player::_bikeRB)
        .Field("_confetti", &Player::_confetti);
}

void Player::OnStart() {
    // The ragdoll is collected while the full body is still shown: hidden limbs would be
    // missed by the search and never fall.
    Unit::OnStart();
    _bikeAnimator->SetEnabled(false);
    _bikeRB->SetKinematic(true);
    ActivationSugar::Off(_playerCharacter.Get());
    ActivationSugar::On(_hand.Get());
    _loseCam->SetEnabled(false);
    _winCam->SetEnabled(false);

    // The machine outlives neither the scene nor the rider's removal from it, so the
    // callbacks hold a handle and go quiet once the rider is gone.
    if (Core::GameStateMachine* machine = Utilities::CommonLazyFacade::_stateMachine()) {
        const Engine::Ref<Player> self(this);
        machine->On<Core::LoseState>([self] {
            if (Player* player = self.Get()) player->OnLose();
        });
        machine->On<Core::WinState>([self] {
            if (Player* player = self.Get()) player->OnWin();
        });
    }

    Engine::Transform& hand = _hand->GetTransform();
    hand.SetLocalPosition(_runStateHandPoint->LocalPosition());
    hand.SetLocalRotation(_runStateHandPoint->LocalRotation());
}

void Player::Death() { Unit::Death(); }

void Player::OnLose() {
    ActivationSugar::Off(_hand.Get());
    _loseCam->SetEnabled(true);
    ActivationSugar::On(_playerCharacter.Get());
    BikeRagdollIsActive(true);
    Death();
    // World axes on purpose: the body is thrown back and to the left of the street
    // whichever way the rider happens to face.
    const glm::vec3 position = GetTransform().Position();
    PunchRagdoll(60, position + glm::vec3(-0.7f, 1.5f, 0.7f), 1.5f, 1.0f);
}

void Player::OnWin() {
    ActivationSugar::Off(_hand.Get());
    _winCam->SetEnabled(true);
    ActivationSugar::On(_playerCharacter.Get());
    _bikeAnimator->SetEnabled(true);
    ActivationSugar::On(_confetti.Get(), 0.5f);
}

void Player::BikeRagdollIsActive(bool isActive) {
    Engine::Rigidbody& bike = *_bikeRB;
    if (!isActive) {
        bike.SetKinematic(true);
        return;
    }
    bike.SetKinematic(false);
    // An impulse at the rider rather than at the bike's centre: the offset between the
    // two tips the bike over as it is pushed away.
    const glm::vec3 impulse(-100, 0, 0);
    const glm::vec3 lever = GetTransform().Position() - bike.GetTransform().Position();
    bike.AddForce(impulse, Engine::ForceMode::Impulse);
    bike.AddTorque(glm::cross(lever, impulse), Engine::ForceMode::Impulse);
}

}  // namespace Velkin
