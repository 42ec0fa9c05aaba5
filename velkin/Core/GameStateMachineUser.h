#pragma once

#include "engine/core/Ref.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Core {

// Base of every component that reacts to the game flow. It binds to the scene's machine
// when it is created (subclasses overriding OnCreated call this one first) and then
// hears the six callbacks, in the order users bound.
class GameStateMachineUser : public Utilities::SmartScript {
public:
    // The bound machine, bound on first access if needed; null only when the scene has
    // none and none may be created.
    GameStateMachine* StateMachine();

protected:
    void OnCreated() override;

    virtual void OnGameRun() {}
    virtual void OnGamePause() {}
    virtual void OnGameWin() {}
    virtual void OnGameLose() {}
    virtual void OnPostgame() {}
    virtual void OnGameFinish() {}

private:
    void Bind();

    Engine::Ref<GameStateMachine> _gameStateMachine;
};

}  // namespace Velkin::Core
