/*
 * Builds a small keyboard-driven state machine whose states write the frame time to the developer
 * console. The state actions and key conditions are closures that look up the current runtime on
 * each call, so they hold no pointer to it.
 */
#include "velkin/AI/SampleAI.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/services/DeveloperConsole.h"

namespace Velkin {

namespace {

std::function<void()> WatchFrameTime(std::string name) {
    return [name = std::move(name)] {
        Engine::Runtime& runtime = Engine::Runtime::Current();
        if (auto* console = runtime.FindService<Engine::DeveloperConsole>())
            console->Watch(name, std::to_string(runtime.GetTime().DeltaTime()));
    };
}

std::function<bool()> KeyWentDown(Engine::Key key) {
    return [key] { return Engine::Runtime::Current().GetInput().GetKeyDown(key); };
}

}  // namespace

void SampleAI::InitStateMachine() {
    _fsm = std::make_unique<Velkin::StateMachine>(0.0f);
    _idle = std::make_unique<LambdaState>(WatchFrameTime("Idle"), "Idle");
    _run = std::make_unique<LambdaState>(WatchFrameTime("Run"), "Run");
    _rush = std::make_unique<LambdaState>(WatchFrameTime("Rush"), "Rush");
    At(*_idle, *_run, KeyWentDown(Engine::Key::O));
    At(*_run, *_idle, KeyWentDown(Engine::Key::I));
    At(*_run, *_rush, KeyWentDown(Engine::Key::Y));
    At(*_rush, *_run, KeyWentDown(Engine::Key::Q));
    // Set last: SetState picks the transition list of the new state's class at this moment.
    _fsm->SetState(*_idle);
}

}  // namespace Velkin
