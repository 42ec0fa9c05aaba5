#pragma once

#include <array>
#include <string_view>

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Core/GameStateMachineUser.h"

namespace Velkin {

// Switches its own object off at one moment of the game flow. GameFinish follows both a
// win and a loss, so it covers either outcome.
class SwitchOff : public Core::GameStateMachineUser {
public:
    enum class GameState { Running = 0, Win = 1, Lose = 2, GameFinish = 3 };

    GameState _on = GameState::Running;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnGameRun() override { DisableIf(GameState::Running); }
    void OnGameWin() override { DisableIf(GameState::Win); }
    void OnGameLose() override { DisableIf(GameState::Lose); }
    void OnGameFinish() override { DisableIf(GameState::GameFinish); }

private:
    void DisableIf(GameState state);
};

}  // namespace Velkin

template <>
inline constexpr std::array<std::string_view, 4> Engine::kEnumNames<Velkin::SwitchOff::GameState> = {
    "Running", "Win", "Lose", "GameFinish"};
