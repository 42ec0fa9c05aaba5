#pragma once

#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"

namespace Engine {

// Where one playing clip stands: unwrapped time (a looping clip's second pass starts at
// its length; a clip that does not loop holds its end pose while time runs on), speed
// and loop flag. An empty clip (a state without one) still keeps
// time, at a nominal length of one second, so exit times work on it.
class ClipPlayback {
public:
    void Start(Ref<AnimationClip> clip, bool loop, float speed, double normalizedTime = 0);

    // Moves on by `delta` seconds times the speed and appends the events passed (when
    // given somewhere to put them).
    void Advance(float delta, std::vector<FiredEvent>* events = nullptr);

    const AnimationClip* Clip() const { return clip_.Get(); }
    const Ref<AnimationClip>& ClipRef() const { return clip_; }
    bool Loops() const { return loop_; }
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    double Time() const { return time_; }
    // The time inside the clip that the pose is sampled at.
    float ClipTime() const;
    double Length() const;
    // Time over length, unwrapped (1.5 is halfway through the second pass), and its value
    // before the last Advance.
    double NormalizedTime() const;
    double PreviousNormalizedTime() const;
    // A clip that does not loop has played to its end (or, backwards, to its start).
    bool Ended() const;

private:
    Ref<AnimationClip> clip_;
    bool loop_ = false;
    float speed_ = 1;
    double time_ = 0, previous_ = 0;
    bool fresh_ = true;  // nothing played since Start: an event at the start point is due
};

}  // namespace Engine
