#include "velkin/Gameplay/Finish.h"

#include <string>

#include "engine/core/TypeRegistry.h"
#include "velkin/Animations/DAnimation.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Utilities/ActivationSugar.h"
#include "velkin/Utilities/LazySugar.h"
#include "velkin/Animations/TweenSugar.h"

namespace Velkin {

void Finish::Describe(Engine::TypeBuilder& type) {
    type.Field("_activateOnWin", &Finish::_activateOnWin)
        .Field("_nextLevelTxt", &Finish::_nextLevelTxt)
        .Field("_currentLevelTxt", &Finish::_currentLevelTxt)
        .Field("_animationDelay", &Finish::_animationDelay);
}

void Finish::OnStart() {
    // PassedLevels is the zero-based index of the level being played.
    const int passed = Find<Databases::GameProgressionDatabase>(false)->PassedLevels.Value();
    if (auto* next = _nextLevelTxt.Get()) next->SetText("LEVEL " + std::to_string(passed + 2));
    if (auto* current = _currentLevelTxt.Get()) current->SetText("LEVEL " + std::to_string(passed + 1));
}

void Finish::OnInteract(Player&) {
    // The celebration follows the crossing even when the machine refuses the win (after a
    // loss): the line was crossed all the same.
    if (auto* machine = Utilities::LazySugar::FindLazy<Core::GameStateMachine>()) machine->Push<Core::WinState>();
    Utilities::ActivationSugar::On(_activateOnWin.Get());
    StartRoutine(Celebrate());
}

Engine::Routine Finish::Celebrate() {
    co_await Engine::WaitSeconds{_animationDelay};
    for (Animations::DAnimation* animation : Gets<Animations::DAnimation>()) animation->Play();
    Utilities::TweenSugar::PunchGameplay(GetTransform());
}

}  // namespace Velkin
