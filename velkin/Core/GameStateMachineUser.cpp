/*
 * Connects a component's virtual hooks to the scene's state machine. Creation and StateMachine()
 * both go through Bind, which subscribes once per bound machine, so a failed bind is tried again
 * at the next access.
 */
#include "velkin/Core/GameStateMachineUser.h"

#include "engine/core/Log.h"
#include "velkin/Utilities/LazySugar.h"

namespace Velkin::Core {

GameStateMachine* GameStateMachineUser::StateMachine() {
    if (_gameStateMachine.IsEmpty()) Bind();
    return _gameStateMachine.Get();
}

void GameStateMachineUser::OnCreated() { Bind(); }

void GameStateMachineUser::Bind() {
    // Without this check a second call would subscribe again and run each hook twice per push.
    if (!_gameStateMachine.IsEmpty()) return;
    GameStateMachine* machine = Utilities::LazySugar::FindLazy<GameStateMachine>();
    if (!machine) {
        Engine::Log::Error("'" + Name() + "' can't bind to the game state machine: the scene has none and run-time creation is off.");
        return;
    }
    _gameStateMachine = Engine::Ref<GameStateMachine>(machine);
    // The callbacks hold a handle, not a pointer: a destroyed user is skipped, never reached.
    const Engine::Ref<GameStateMachineUser> self(this);
    // Wraps a hook in a subscription; calling through the member pointer still dispatches
    // virtually, so the subclass's override runs.
    auto call = [self](void (GameStateMachineUser::*hook)()) {
        return [self, hook] {
            if (GameStateMachineUser* user = self.Get()) (user->*hook)();
        };
    };
    machine->On<RunningState>(call(&GameStateMachineUser::OnGameRun));
    machine->On<PauseState>(call(&GameStateMachineUser::OnGamePause));
    machine->On<WinState>(call(&GameStateMachineUser::OnGameWin));
    machine->On<LoseState>(call(&GameStateMachineUser::OnGameLose));
    machine->On<SceneLoading>(call(&GameStateMachineUser::OnPostgame));
    // Bound after the single-state hooks, so a user hears OnGameWin or OnGameLose before its own
    // OnGameFinish.
    machine->On<WinState, LoseState>(call(&GameStateMachineUser::OnGameFinish));
}

}  // namespace Velkin::Core
