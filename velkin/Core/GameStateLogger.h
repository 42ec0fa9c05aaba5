#pragma once

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Core/GameStateMachineUser.h"

namespace Velkin::Core {

// Writes one information line per game-state callback, "GameStateLogger: OnGameWin".
// A debugging aid for level scenes and the game's smoke runs.
class GameStateLogger : public GameStateMachineUser {
public:
    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnGameRun() override;
    void OnGamePause() override;
    void OnGameWin() override;
    void OnGameLose() override;
    void OnPostgame() override;
    void OnGameFinish() override;
};

}  // namespace Velkin::Core
