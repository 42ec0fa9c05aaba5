#include "velkin/UI/FinishScreenSceneLoader.h"

#include "engine/core/TypeRegistry.h"
#include "velkin/Utilities/DInput.h"
#include "velkin/Utilities/GameHooks.h"

namespace Velkin {

void FinishScreenSceneLoader::OnEnabled() {
    // A tap-anywhere loader may sit on a screen without a button of its own.
    if (!_isButton && !Get<UI::DButton>()) return;
    ButtonListener::OnEnabled();
}

void FinishScreenSceneLoader::OnLateUpdate() {
    if (!_isButton && Utilities::DInput::IsMouseReleased()) OnClick();
}

void FinishScreenSceneLoader::OnClick() {
    if (_was) return;
    _was = true;
    // The hand-over to the claim is decided now, within this tap, not a frame later.
    SceneReload();
}

void FinishScreenSceneLoader::SceneReload() {
    const Utilities::GameHooks* game = Utilities::GameHooks::Find();
    if (game && game->FinishRewardClaimed() && !_isClaimClickMissed) {
        _was = false;
        _isClaimClickMissed = true;
        return;
    }
    LoadScene();
}

void FinishScreenSceneLoader::Describe(Engine::TypeBuilder& type) {
    type.Field("_isButton", &FinishScreenSceneLoader::_isButton);
}

}  // namespace Velkin
