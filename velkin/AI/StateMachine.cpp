#include "velkin/AI/StateMachine.h"

#include "engine/core/Runtime.h"

const std::vector<StateMachine::Transition> StateMachine::EmptyTransitions{};

void StateMachine::Tick() {
    if (const Transition* transition = GetTransition()) SetState(*transition->To());
    if (_currentState) _currentState->Tick();
}

void StateMachine::SetState(AIState& newState) {
    if (&newState == _currentState) return;
    if (_decisionDelay > 0) {
        const float now = Engine::Runtime::Current().GetTime().GameTime();
        // With a delay of 2, a change at time 10 blocks others until 12; the old state keeps
        // ticking meanwhile.
        if (now < _timeOfNextPossibleDecision) return;
        _timeOfNextPossibleDecision = now + _decisionDelay;
    }
    if (_currentState) _currentState->OnExit();
    _currentState = &newState;
    const auto found = _transitions.find(std::type_index(typeid(newState)));
    // The empty list stands in for a class without transitions, so GetTransition can dereference
    // the pointer unchecked.
    _currentTransitions = found != _transitions.end() ? &found->second : &EmptyTransitions;
    newState.OnEnter();
}

void StateMachine::AddTransition(AIState& from, AIState& to, std::function<bool()> predicate) {
    _transitions[std::type_index(typeid(from))].emplace_back(&from, &to, std::move(predicate));
}

void StateMachine::AddAnyTransition(AIState& state, std::function<bool()> predicate) {
    _anyTransitions.emplace_back(nullptr, &state, std::move(predicate));
}

const StateMachine::Transition* StateMachine::GetTransition() const {
    // By index: a condition may add transitions, which can move the lists' elements.
    for (std::size_t i = 0; i < _anyTransitions.size(); ++i)
        if (_anyTransitions[i].Condition()()) return &_anyTransitions[i];
    const std::vector<Transition>& current = *_currentTransitions;
    for (std::size_t i = 0; i < current.size(); ++i)
        if (current[i].From() == _currentState && current[i].Condition()()) return &current[i];
    return nullptr;
}
