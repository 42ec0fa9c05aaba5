#include "velkin/UI/Tutorial.h"

#include "engine/core/Runtime.h"

namespace Velkin::UI {

void Tutorial::OnUpdate() {
    if (IsBeingDestroyed() || GetSceneObject().IsBeingDestroyed()) return;
    const Engine::Input& input = Engine::Runtime::Current().GetInput();
    if (!input.AnyKey() && !input.GetPointer() && input.TouchCount() == 0) return;
    if (Core::GameStateMachine* machine = StateMachine()) machine->Push<Core::RunningState>();
    Engine::Destroy(GetSceneObject());
}

}  // namespace Velkin::UI
