#include "velkin/Core/GameStateLogger.h"

#include "engine/core/Log.h"

namespace Velkin::Core {

void GameStateLogger::OnGameRun() { Engine::Log::Detail("GameStateLogger: OnGameRun"); }
void GameStateLogger::OnGamePause() { Engine::Log::Detail("GameStateLogger: OnGamePause"); }
void GameStateLogger::OnGameWin() { Engine::Log::Detail("GameStateLogger: OnGameWin"); }
void GameStateLogger::OnGameLose() { Engine::Log::Detail("GameStateLogger: OnGameLose"); }
void GameStateLogger::OnPostgame() { Engine::Log::Detail("GameStateLogger: OnPostgame"); }
void GameStateLogger::OnGameFinish() { Engine::Log::Detail("GameStateLogger: OnGameFinish"); }

}  // namespace Velkin::Core
