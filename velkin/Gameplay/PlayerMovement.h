#pragma once

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Core/GameStateMachineUser.h"
#include "velkin/Utilities/RangeCurve.h"

namespace Velkin {

// Rolls the rider along its own forward axis, faster the longer the level runs. The
// transform is moved directly, not through physics, and everything runs on game time,
// so slow motion slows both the ride and the growth of its speed.
//
// The ride and its growth clock begin when the run does (RunningState is pushed: at
// start by the machine itself, or by the tutorial on the first touch). A rider waiting
// under "TAP TO START" stands still, so nothing can catch it before the player began.
class PlayerMovement : public Core::GameStateMachineUser {
public:
    float _speed = 0;  // world units per second before growth
    Utilities::RangeCurve _speedGrow;  // speed multiplier by seconds since start
    bool _canMove = true;
    float _timeOfStart = 0;
    float _factor = 0;           // kept for content; nothing reads it
    float _timeOfStartStop = 0;  // kept for content; nothing reads it

    static void Describe(Engine::TypeBuilder& type);

    // True from the start of the run on.
    bool IsRiding() const { return _isRiding; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnGameRun() override;
    // A loss stops the rider where it is; a win does not, so it rolls on past the line.
    void OnGameLose() override;

private:
    void StartRiding();

    bool _isRiding = false;
};

}  // namespace Velkin
