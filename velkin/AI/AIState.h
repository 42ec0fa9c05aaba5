#pragma once

#include <string>

// One state of an AI's StateMachine.
class AIState {
public:
    virtual ~AIState() = default;

    const std::string& Commentary() const { return _commentary; }

    virtual void OnEnter() = 0;
    virtual void Tick() = 0;
    virtual void OnExit() = 0;

protected:
    void SetCommentary(std::string commentary) { _commentary = std::move(commentary); }

private:
    // A human-readable label, shown above the AI in debug mode.
    std::string _commentary;
};
