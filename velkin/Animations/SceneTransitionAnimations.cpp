#include "velkin/Animations/SceneTransitionAnimations.h"

#include "engine/core/TypeRegistry.h"
#include "velkin/Core/GameState.h"
#include "velkin/Utilities/ActivationSugar.h"
#include "velkin/Databases/CommonLazyFacade.h"
#include "velkin/Utils/CoreSettings.h"

namespace Velkin {

void SceneTransitionAnimations::OnStart() {
    Core::GameStateMachine* machine = Utilities::CommonLazyFacade::_stateMachine();
    if (!machine) return;  // the lookup has already reported why
    // The handler holds a Ref rather than a bare this, and checks it on each event before calling
    // FadeOut.
    const Engine::Ref<SceneTransitionAnimations> self(this);
    machine->On<Core::SceneLoading>([self] {
        if (SceneTransitionAnimations* s = self.Get()) s->FadeOut();
    });
}

void SceneTransitionAnimations::FadeOut() {
    const Utils::CoreSettings* settings = Utils::CoreSettings::Instance();
    // Without settings the delay falls back to 0.
    const float delay = settings ? settings->veryFirstNextLevelLoadDelay : 0;
    Utilities::ActivationSugar::On(_fadeOut.Get(), delay, true);
}

void SceneTransitionAnimations::Describe(Engine::TypeBuilder& type) {
    type.Field("_fadeOut", &SceneTransitionAnimations::_fadeOut);
}

}  // namespace Velkin
