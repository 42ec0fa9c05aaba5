#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Core/GameState.h"
#include "velkin/Utilities/ILazy.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Core {

// One subscription. The owner is recorded and never consulted.
struct Subscriber {
    Engine::SceneObject* owner = nullptr;
    std::shared_ptr<const std::function<void()>> action;  // shared so a call survives list growth
};

// The scene's game-state history and its subscribers. One per scene; found or created by
// the lazy lookup. Only ever appended to; a level ends once because after a win or a loss
// every state but SceneLoading is refused.
class GameStateMachine : public Utilities::SmartScript, public Utilities::ILazy {
public:
    CommonGameState _startState = CommonGameState::None;

    void Push(std::unique_ptr<GameState> newState);
    void PushSafely(std::unique_ptr<GameState> newState);
    template <class T>
    void Push() {
        Push(std::make_unique<T>());
    }
    template <class T>
    void PushSafely() {
        PushSafely(std::make_unique<T>());
    }
    bool IsStatePossible(const GameState& newState) const;

    // T may be GameState itself: those subscribers hear every push.
    template <class T>
    void On(std::function<void()> action, Engine::SceneObject* owner = nullptr) {
        Subscribe(typeid(T), std::move(action), owner);
    }
    template <class T1, class T2>
    void On(const std::function<void()>& action, Engine::SceneObject* owner = nullptr) {
        On<T1>(action, owner);
        On<T2>(action, owner);
    }
    template <class T1, class T2, class T3>
    void On(const std::function<void()>& action, Engine::SceneObject* owner = nullptr) {
        On<T1>(action, owner);
        On<T2>(action, owner);
        On<T3>(action, owner);
    }

    template <class T>
    bool Was() const {
        return Count<T>() > 0;
    }
    template <class T1, class T2>
    bool WasAny() const {
        return Was<T1>() || Was<T2>();
    }
    template <class T>
    int Count() const {
        return CountOf(typeid(T));
    }
    bool IsEmpty() const { return _states.empty(); }
    const GameState* Last() const { return _states.empty() ? nullptr : _states.back().get(); }
    std::vector<std::string> PushedStatesNames() const;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    enum class Refusal { Logged, Silent };
    void PushWith(std::unique_ptr<GameState> newState, Refusal refusal);
    void Subscribe(std::type_index type, std::function<void()> action, Engine::SceneObject* owner);
    // False when a subscriber destroyed the machine: the caller must stop at once.
    bool Emit(std::type_index type, const Engine::Ref<GameStateMachine>& self);
    int CountOf(std::type_index type) const;

    std::vector<std::unique_ptr<GameState>> _states;
    // Node-based, so a list stays where it is while subscriptions to other classes are added.
    std::unordered_map<std::type_index, std::vector<Subscriber>> _subscribersMap;
};

}  // namespace Velkin::Core
