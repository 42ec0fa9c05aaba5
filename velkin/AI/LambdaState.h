/*
 * Lets a state be written as functions passed to a constructor instead of as a new subclass, with
 * each AIState call forwarded to its function.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "velkin/AI/AIState.h"

namespace Velkin {

// A state made of three actions; an action not given does nothing.
class LambdaState : public AIState {
public:
    LambdaState(std::function<void()> onEnter, std::function<void()> tick, std::function<void()> onExit,
                std::string commentary = {})
        : _onEnter(std::move(onEnter)), _tick(std::move(tick)), _onExit(std::move(onExit)) {
        SetCommentary(std::move(commentary));
    }
    // A single function becomes the tick action. The nullptr arguments make empty functions, which
    // the overrides test first because calling an empty std::function throws.
    LambdaState(std::function<void()> tick, std::string commentary = {})
        : LambdaState(nullptr, std::move(tick), nullptr, std::move(commentary)) {}

    void OnEnter() override {
        if (_onEnter) _onEnter();
    }
    void Tick() override {
        if (_tick) _tick();
    }
    void OnExit() override {
        if (_onExit) _onExit();
    }

private:
    std::function<void()> _onEnter;
    std::function<void()> _tick;
    std::function<void()> _onExit;
};

}  // namespace Velkin
