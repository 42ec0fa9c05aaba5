#include "velkin/Utilities/DTime.h"

#include "engine/core/Runtime.h"

namespace Velkin::Utilities {

float DTime::TimeScale() { return Engine::Runtime::Current().GetTime().TimeScale(); }

void DTime::SetTimeScale(float value) {
    Engine::Time& time = Engine::Runtime::Current().GetTime();
    time.SetTimeScale(value);
    // Only a scale the engine accepted moves the step with it.
    if (time.TimeScale() == value) time.SetFixedDeltaTime(value * FixedDeltaTimeFactor);
}

}  // namespace Velkin::Utilities
