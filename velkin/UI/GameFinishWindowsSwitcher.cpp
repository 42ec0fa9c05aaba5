/*
 * Opens a finish window in answer to the game's state machine. Enabling shuts both windows and
 * registers one handler for WinState and one for LoseState; each handler calls the matching Show
 * method, which takes its delay from UISettings.
 */
#include "velkin/UI/GameFinishWindowsSwitcher.h"

#include "engine/core/TypeRegistry.h"
#include "velkin/UI/UISettings.h"
#include "velkin/Utilities/ActivationSugar.h"

namespace Velkin::UI {

using Utilities::ActivationSugar;

void GameFinishWindowsSwitcher::OnEnabled() {
    // Shut before the machine is looked up, so both windows close even when there is none.
    ActivationSugar::Off(_winWindow.Get());
    ActivationSugar::Off(_loseWindow.Get());
    Core::GameStateMachine* machine = StateMachine();
    if (!machine) return;
    // The machine outlives no scene it is in, but the switcher may go first.
    const Engine::Ref<GameFinishWindowsSwitcher> self(this);
    // The handler holds a Ref instead of `this`: if it runs after the switcher is gone, Get gives
    // null and nothing happens.
    machine->On<Core::WinState>([self] {
        if (auto* switcher = self.Get()) switcher->ShowWinWindowAfterDelay();
    });
    machine->On<Core::LoseState>([self] {
        if (auto* switcher = self.Get()) switcher->ShowLoseWindowAfterDelay();
    });
}

void GameFinishWindowsSwitcher::ShowWinWindowAfterDelay() {
    ActivationSugar::On(_winWindow.Get(), UISettings::InstanceOrDefaults().winWindowOpenDelay, true);
}

void GameFinishWindowsSwitcher::ShowLoseWindowAfterDelay() {
    ActivationSugar::On(_loseWindow.Get(), UISettings::InstanceOrDefaults().loseWindowOpenDelay, true);
}

void GameFinishWindowsSwitcher::Describe(Engine::TypeBuilder& type) {
    type.Field("_winWindow", &GameFinishWindowsSwitcher::_winWindow)
        .Field("_loseWindow", &GameFinishWindowsSwitcher::_loseWindow);
}

}  // namespace Velkin::UI
