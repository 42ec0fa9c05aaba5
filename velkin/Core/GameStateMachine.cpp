/*
 * Checks each pushed state against the last one, appends it, then calls subscribers synchronously:
 * first those of its exact class, then those of GameState. A push made inside a callback therefore
 * runs to its end before the outer one goes on, and later outer subscribers see the newer state as
 * Last().
 */
#include "velkin/Core/GameStateMachine.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace Velkin::Core {

// An empty history accepts anything here; PushWith applies the first-state rule separately.
bool GameStateMachine::IsStatePossible(const GameState& newState) const {
    return _states.empty() || _states.back()->IsNextStatePossible(newState);
}

void GameStateMachine::Push(std::unique_ptr<GameState> newState) { PushWith(std::move(newState), Refusal::Logged); }
void GameStateMachine::PushSafely(std::unique_ptr<GameState> newState) { PushWith(std::move(newState), Refusal::Silent); }

void GameStateMachine::PushWith(std::unique_ptr<GameState> newState, Refusal refusal) {
    if (!newState) throw Engine::Error("A state to push is required.");
    // A refusal implies a non-empty history, so back() below is valid.
    if (!IsStatePossible(*newState)) {
        if (refusal == Refusal::Logged)
            Engine::Log::Error(newState->ToString() + " can't go after " + _states.back()->ToString());
        return;
    }
    // Throws even for PushSafely, whose silence covers only refused transitions: PauseState as the
    // first push ends here.
    if (_states.empty() && !newState->CanBeFirstState()) throw Engine::Error(newState->ToString() + " can't be the first!");
    // Read before the move, which leaves newState null.
    const std::type_index type = newState->Type();
    _states.push_back(std::move(newState));
    // A subscriber may destroy this machine, for example by replacing the scene from inside
    // a callback; from then on nothing of it may be touched.
    const Engine::Ref<GameStateMachine> self(this);
    if (Emit(type, self)) Emit(typeid(GameState), self);
}

void GameStateMachine::Subscribe(std::type_index type, std::function<void()> action, Engine::SceneObject* owner) {
    auto& list = _subscribersMap[type];
    list.push_back({owner, action ? std::make_shared<const std::function<void()>>(std::move(action)) : nullptr});
}

bool GameStateMachine::Emit(std::type_index type, const Engine::Ref<GameStateMachine>& self) {
    auto found = _subscribersMap.find(type);
    if (found == _subscribersMap.end()) return true;
    auto& list = found->second;
    // By index, re-reading the size: subscriptions made during the emission are called in it.
    for (std::size_t i = 0; i < list.size();) {
        // Empty actions are dropped without advancing i, since the next entry slides into the same
        // slot.
        if (!list[i].action || !*list[i].action) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // This copy keeps the function alive if the call grows the list or destroys the machine.
        const auto action = list[i].action;
        try {
            (*action)();
        } catch (...) {
            // A failing subscriber must not keep the others from hearing the push.
        }
        // Must come before the loop reads list again, because list belongs to the machine.
        if (self.IsEmpty()) return false;
        ++i;
    }
    return true;
}

int GameStateMachine::CountOf(std::type_index type) const {
    int count = 0;
    for (const auto& state : _states)
        if (state->Type() == type) ++count;
    return count;
}

std::vector<std::string> GameStateMachine::PushedStatesNames() const {
    std::vector<std::string> names;
    for (const auto& state : _states) names.push_back(state->ToString());
    return names;
}

void GameStateMachine::OnStart() {
    if (_startState == CommonGameState::Running) Push<RunningState>();
}

void GameStateMachine::OnUpdate() {
    // Takes the same checks as other pushes: accepted while running, refused with a log line
    // during a pause.
    if (Engine::Runtime::Current().GetInput().GetKeyDown(Engine::Key::Space)) Push<WinState>();
}

void GameStateMachine::Describe(Engine::TypeBuilder& type) { type.Field("_startState", &GameStateMachine::_startState); }

}  // namespace Velkin::Core
