/*
 * Supplies the behaviour of three components that differ only in what fires their action. Key
 * presses and new touches are polled on each update, while the start variant launches a single
 * routine that waits.
 */
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/Common/DoActionOnKeyDown.h"
#include "velkin/Common/DoActionOnStart.h"
#include "velkin/Common/DoActionOnTap.h"
#include "velkin/Utilities/DMath.h"

namespace Velkin::Common {

void DoActionOnKeyDown::OnUpdate() {
    if (Engine::Runtime::Current().GetInput().GetKeyDown(keyCode)) action.Invoke();
}

void DoActionOnTap::OnUpdate() {
    for (const Engine::Touch& touch : Engine::Runtime::Current().GetInput().Touches())
        if (touch.phase == Engine::TouchPhase::Began) action.Invoke();
}

// The wait is drawn once, here: a delay of (1, 3) asks for a value between 1 and 3 seconds.
void DoActionOnStart::OnStart() { StartRoutine(RunAfterDelay(Utilities::DMath::RandomFloat(delay))); }

Engine::Routine DoActionOnStart::RunAfterDelay(float seconds) {
    co_await Engine::WaitSeconds{seconds};
    // The action is read after the wait, so handlers added in the meantime run too.
    action.Invoke();
}

void DoActionOnKeyDown::Describe(Engine::TypeBuilder& type) {
    type.Field("keyCode", &DoActionOnKeyDown::keyCode).Field("action", &DoActionOnKeyDown::action);
}

void DoActionOnStart::Describe(Engine::TypeBuilder& type) {
    type.Field("action", &DoActionOnStart::action).Field("delay", &DoActionOnStart::delay);
}

void DoActionOnTap::Describe(Engine::TypeBuilder& type) { type.Field("action", &DoActionOnTap::action); }

}  // namespace Velkin::Common
