#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/TypeBuilderFwd.h"

namespace Velkin::Core {

// The state a machine pushes by itself at start.
enum class CommonGameState { None = 0, Running = 1 };

// One step of a level's history. States carry no data: every push makes a fresh one,
// and two states are the same when their most-derived classes are.
class GameState {
public:
    virtual ~GameState() = default;

    // The class name without namespace, e.g. "WinState".
    virtual std::string ToString() const;
    virtual std::vector<std::unique_ptr<GameState>> PossibleNextStates() const { return {}; }
    // Exact class match against PossibleNextStates, no is-a matching.
    virtual bool IsNextStatePossible(const GameState& nextState) const;
    virtual bool IsGameActiveDuringState() const = 0;
    virtual bool CanBeFirstState() const = 0;

    std::type_index Type() const { return typeid(*this); }
};

class RunningState final : public GameState {
public:
    std::vector<std::unique_ptr<GameState>> PossibleNextStates() const override;
    bool IsGameActiveDuringState() const override { return true; }
    bool CanBeFirstState() const override { return true; }
};

class PauseState final : public GameState {
public:
    std::vector<std::unique_ptr<GameState>> PossibleNextStates() const override;
    bool IsGameActiveDuringState() const override { return false; }
    bool CanBeFirstState() const override { return false; }
};

class WinState final : public GameState {
public:
    std::vector<std::unique_ptr<GameState>> PossibleNextStates() const override;
    bool IsGameActiveDuringState() const override { return false; }
    bool CanBeFirstState() const override { return true; }
};

class LoseState final : public GameState {
public:
    std::vector<std::unique_ptr<GameState>> PossibleNextStates() const override;
    bool IsGameActiveDuringState() const override { return false; }
    bool CanBeFirstState() const override { return true; }
};

// Nothing may follow scene loading.
class SceneLoading final : public GameState {
public:
    bool IsNextStatePossible(const GameState&) const override { return false; }
    bool IsGameActiveDuringState() const override { return false; }
    bool CanBeFirstState() const override { return true; }
};

}  // namespace Velkin::Core

template <>
inline constexpr std::array<std::string_view, 2> Engine::kEnumNames<Velkin::Core::CommonGameState> = {"None", "Running"};
