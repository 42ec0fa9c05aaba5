/*
 * Holds the transition rules of the level flow. Each class lists fresh samples of the states that
 * may follow it, and IsNextStatePossible compares only their types with the proposed state. Pause
 * leads back to Running alone, so a win can't be pushed straight from a pause.
 */
#include "velkin/Core/GameState.h"

#include "engine/core/TypeName.h"

namespace Velkin::Core {

std::string GameState::ToString() const {
    return std::string(Engine::SimpleTypeName(Engine::FullTypeName(typeid(*this))));
}

bool GameState::IsNextStatePossible(const GameState& nextState) const {
    for (const auto& candidate : PossibleNextStates())
        if (candidate->Type() == nextState.Type()) return true;
    // Also the answer for a class that keeps the base's empty list.
    return false;
}

std::vector<std::unique_ptr<GameState>> RunningState::PossibleNextStates() const {
    std::vector<std::unique_ptr<GameState>> next;
    next.push_back(std::make_unique<PauseState>());
    next.push_back(std::make_unique<WinState>());
    next.push_back(std::make_unique<LoseState>());
    return next;
}

std::vector<std::unique_ptr<GameState>> PauseState::PossibleNextStates() const {
    std::vector<std::unique_ptr<GameState>> next;
    next.push_back(std::make_unique<RunningState>());
    return next;
}

// A win or a loss leads only to SceneLoading, so neither can replace the other.
std::vector<std::unique_ptr<GameState>> WinState::PossibleNextStates() const {
    std::vector<std::unique_ptr<GameState>> next;
    next.push_back(std::make_unique<SceneLoading>());
    return next;
}

std::vector<std::unique_ptr<GameState>> LoseState::PossibleNextStates() const {
    std::vector<std::unique_ptr<GameState>> next;
    next.push_back(std::make_unique<SceneLoading>());
    return next;
}

}  // namespace Velkin::Core
