/*
 * Members register with the hub on creation, and the hub sets their objects active or inactive
 * from the machine's last state. It subscribes to GameState, so it reacts to every accepted push,
 * after the subscribers of the pushed class.
 */
#include "velkin/Core/PausablesHub.h"

#include "velkin/Utilities/LazySugar.h"

namespace Velkin::Core {

void PausablesMember::OnCreated() {
    if (PausablesHub* hub = Utilities::LazySugar::FindLazy<PausablesHub>()) hub->AddPausable(*this);
}

GameStateMachine* PausablesHub::Machine() {
    // A member may register before the hub was enabled: look the machine up then.
    if (_gameStateMachine.IsEmpty()) _gameStateMachine = Engine::Ref<GameStateMachine>(Utilities::LazySugar::FindLazy<GameStateMachine>());
    return _gameStateMachine.Get();
}

bool PausablesHub::IsGameActive() {
    GameStateMachine* machine = Machine();
    // No machine or no state yet counts as inactive, so pausables stay off until an active state
    // is pushed.
    return machine && !machine->IsEmpty() && machine->Last()->IsGameActiveDuringState();
}

void PausablesHub::OnEnabled() {
    // Dropping the old handle makes Machine() look the machine up again.
    _gameStateMachine.Reset();
    GameStateMachine* machine = Machine();
    if (!machine) return;
    const Engine::Ref<PausablesHub> self(this);
    machine->On<GameState>([self] {
        if (PausablesHub* hub = self.Get()) hub->UpdatePausablesActivityAccordingToState();
    }, &GetSceneObject());
}

void PausablesHub::AddPausable(PausablesMember& newPausable) {
    _pausables.emplace_back(&newPausable);
    // Applies the current state at once, as the next push may be far off; an active game leaves
    // the object as it is.
    if (!IsGameActive()) newPausable.GetSceneObject().SetActive(false);
}

void PausablesHub::UpdatePausablesActivityAccordingToState() {
    const bool active = IsGameActive();
    for (std::size_t i = 0; i < _pausables.size();) {
        PausablesMember* member = _pausables[i].Get();
        if (!member) {
            // The index stays put so that the entry moving into this slot isn't skipped.
            _pausables.erase(_pausables.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        member->GetSceneObject().SetActive(active);
        ++i;
    }
}

}  // namespace Velkin::Core
