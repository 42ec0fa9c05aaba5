/*
 * Ties the inherited shake to the level's outcome. Each enabling looks up the game state machine
 * and subscribes to its win and lose states, and the callbacks pass the matching profile to Shake.
 */
#include "velkin/Cameras/MainCameraShaker.h"

#include "engine/core/TypeRegistry.h"
#include "velkin/Core/GameState.h"
#include "velkin/Utilities/LazySugar.h"

namespace Velkin::Cameras {

void MainCameraShaker::Describe(Engine::TypeBuilder& type) {
    CameraShaker::Describe(type);
    type.Field("_winShake", &MainCameraShaker::_winShake).Field("_loseShake", &MainCameraShaker::_loseShake);
}

void MainCameraShaker::OnEnabled() {
    _gsm = Utilities::LazySugar::FindLazy<Core::GameStateMachine>();
    if (_gsm.IsEmpty()) return;
    // The machine may outlive this shaker within the scene: the callbacks hold a handle.
    const Engine::Ref<MainCameraShaker> self(this);
    // The profile is read when the callback runs, not when it is subscribed. An unset one reaches
    // Shake as null and starts no shake.
    _gsm->On<Core::WinState>([self] {
        if (MainCameraShaker* shaker = self.Get()) shaker->Shake(shaker->_winShake.Get());
    });
    _gsm->On<Core::LoseState>([self] {
        if (MainCameraShaker* shaker = self.Get()) shaker->Shake(shaker->_loseShake.Get());
    });
}

}  // namespace Velkin::Cameras
