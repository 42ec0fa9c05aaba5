#include "engine/core/Runtime.h"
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

void DoActionOnStart::OnStart() { StartRoutine(RunAfterDelay(Utilities::DMath::RandomFloat(delay))); }

Engine::Routine DoActionOnStart::RunAfterDelay(float seconds) {
    co_await Engine::WaitSeconds{seconds};
    action.Invoke();
}

}  // namespace Velkin::Common
