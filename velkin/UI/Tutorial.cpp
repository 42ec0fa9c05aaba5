#include "velkin/UI/Tutorial.h"

#include "engine/core/Runtime.h"
#include "velkin/Utilities/DInput.h"

namespace Velkin::UI {

void Tutorial::OnUpdate() {
    if (IsBeingDestroyed() || GetSceneObject().IsBeingDestroyed()) return;
    const Engine::Input& input = Engine::Runtime::Current().GetInput();
    // The engine's any-key covers keys, buttons and touches; the pointer goes through DInput
    // like every other gameplay query.
    if (!input.AnyKey() && input.TouchCount() == 0 && !Utilities::DInput::IsMousePressing()) return;
    if (Core::GameStateMachine* machine = StateMachine()) machine->Push<Core::RunningState>();
    Engine::Destroy(GetSceneObject());
}

void Tutorial::OnGameFinish() {
    if (!GetSceneObject().IsBeingDestroyed()) Engine::Destroy(GetSceneObject());
}

}  // namespace Velkin::UI
