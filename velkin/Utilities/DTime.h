#pragma once

namespace Velkin::Utilities {

// The global time scale, kept in step with the physics step so that physics runs 50 steps
// per second of real time whatever the scale. A scale of 0 gives a step of 0, which the
// engine treats as "no fixed steps" rather than spinning.
class DTime {
public:
    static constexpr float FixedDeltaTimeFactor = 0.02f;

    static float TimeScale();
    static void SetTimeScale(float value);
};

}  // namespace Velkin::Utilities
