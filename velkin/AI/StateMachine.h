#pragma once

#include <functional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "velkin/AI/AIState.h"

// Switches between AI states by guarded transitions. Ordinary transitions are filed under
// the class of their from-state, so every state of one class shares one list (the from
// check keeps them apart); transitions from any state are looked at first. With a
// decision delay, a change sooner than that after the last one is refused.
//
// The machine keeps plain pointers to its states: whoever builds it owns them and keeps
// them as long as the machine.
class StateMachine {
public:
    explicit StateMachine(float decisionDelay = 0) : _decisionDelay(decisionDelay) {}

    // Takes the first transition whose condition holds, then ticks the current state
    // (a state entered now ticks in the same call).
    void Tick();
    void SetState(AIState& newState);
    void AddTransition(AIState& from, AIState& to, std::function<bool()> predicate);
    void AddAnyTransition(AIState& state, std::function<bool()> predicate);

    AIState* CurrentState() const { return _currentState; }

private:
    class Transition {
    public:
        Transition(AIState* from, AIState* to, std::function<bool()> condition)
            : _from(from), _to(to), _condition(std::move(condition)) {}
        const std::function<bool()>& Condition() const { return _condition; }
        AIState* To() const { return _to; }
        AIState* From() const { return _from; }  // null: from any state

    private:
        AIState* _from;
        AIState* _to;
        std::function<bool()> _condition;
    };

    const Transition* GetTransition() const;

    static const std::vector<Transition> EmptyTransitions;

    // Element addresses of an unordered_map survive its growth, so the current list can
    // be held by pointer while lists of other classes are filed.
    std::unordered_map<std::type_index, std::vector<Transition>> _transitions;
    std::vector<Transition> _anyTransitions;
    std::vector<Transition> _initialTransitions;
    const std::vector<Transition>* _currentTransitions = &_initialTransitions;
    AIState* _currentState = nullptr;
    float _decisionDelay;
    float _timeOfNextPossibleDecision = 0;
};
