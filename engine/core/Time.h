#pragma once

namespace Engine {

// Scaled game time, unscaled real time and the fixed physics step. The runtime advances
// it once per frame; during a fixed step DeltaTime() answers the fixed step.
class Time {
public:
    static constexpr float kDefaultFixedDeltaTime = 0.02f;
    // A long frame (a hitch, a breakpoint) counts as at most this much game time.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    float GameTime() const { return time_; }
    float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float UnscaledTime() const { return unscaledTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float FixedTime() const { return fixedTime_; }
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    float TimeScale() const { return timeScale_; }
    long FrameCount() const { return frameCount_; }
    bool InFixedStep() const { return inFixedStep_; }

    // Negative and non-finite scales are refused with an error-log line.
    void SetTimeScale(float scale);
    // A step of 0 (what a time scale of 0 asks for) pauses fixed steps; it is never
    // allowed to spin the loop.
    void SetFixedDeltaTime(float step);

private:
    friend class Runtime;
    void BeginFrame(float realDelta);
    bool NextFixedStep();  // true while accumulated game time allows another fixed step
    void EndFixedSteps() { inFixedStep_ = false; }

    float time_ = 0, deltaTime_ = 0;
    float unscaledTime_ = 0, unscaledDeltaTime_ = 0;
    float fixedTime_ = 0, fixedDeltaTime_ = kDefaultFixedDeltaTime, fixedAccumulator_ = 0;
    float timeScale_ = 1;
    long frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace Engine
