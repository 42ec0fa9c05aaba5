/*
 * Logs each hook by name; a win gives OnGameWin and then OnGameFinish, because the base class
 * binds them in that order, and a loss gives OnGameLose and then OnGameFinish.
 */
#include "velkin/Core/GameStateLogger.h"

#include "engine/core/Log.h"

namespace Velkin::Core {

void GameStateLogger::OnGameRun() { Engine::Log::Info("GameStateLogger: OnGameRun"); }
void GameStateLogger::OnGamePause() { Engine::Log::Info("GameStateLogger: OnGamePause"); }
void GameStateLogger::OnGameWin() { Engine::Log::Info("GameStateLogger: OnGameWin"); }
void GameStateLogger::OnGameLose() { Engine::Log::Info("GameStateLogger: OnGameLose"); }
void GameStateLogger::OnPostgame() { Engine::Log::Info("GameStateLogger: OnPostgame"); }
void GameStateLogger::OnGameFinish() { Engine::Log::Info("GameStateLogger: OnGameFinish"); }

}  // namespace Velkin::Core
