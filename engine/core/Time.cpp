/*
 * Advances the game clocks and cuts scaled time into fixed steps. BeginFrame adds a frame's time
 * to an accumulator, and NextFixedStep takes one step from it per call until it returns false.
 * With a step of 0.02, a 0.05 s frame yields two steps and carries 0.01 over.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0) {
        Log::Error("Time scale must be a finite number of at least 0, got " + std::to_string(scale) + ".");
        return;
    }
    timeScale_ = scale;
}

void Time::SetFixedDeltaTime(float step) {
    if (!std::isfinite(step) || step < 0) {
        Log::Error("Fixed step must be a finite number of at least 0, got " + std::to_string(step) + ".");
        return;
    }
    fixedDeltaTime_ = step;
}

void Time::BeginFrame(float realDelta) {
    if (!std::isfinite(realDelta) || realDelta < 0) realDelta = 0;
    ++frameCount_;
    unscaledDeltaTime_ = realDelta;
    unscaledTime_ += realDelta;
    // The cap comes before the scale: a 2 s frame at scale 0.5 adds about 0.167 s of game time,
    // while the unscaled clock above gets the full 2 s.
    deltaTime_ = std::min(realDelta, kMaximumDeltaTime) * timeScale_;
    time_ += deltaTime_;
    fixedAccumulator_ += deltaTime_;
}

bool Time::NextFixedStep() {
    // A small tolerance keeps 0.02 s frames from drifting into an extra or missing step
    // through float rounding.
    if (fixedDeltaTime_ <= 0 || timeScale_ <= 0 || fixedAccumulator_ + fixedDeltaTime_ * 1e-4f < fixedDeltaTime_) {
        inFixedStep_ = false;
        if (timeScale_ <= 0) fixedAccumulator_ = 0;
        return false;
    }
    fixedAccumulator_ -= fixedDeltaTime_;
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
    return true;
}

}  // namespace Engine
