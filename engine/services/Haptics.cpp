/*
 * Keeps tuned presets within range and, on the desktop, records each pulse with its time.
 */
#include "engine/services/Haptics.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Engine {

void HapticService::SetPreset(HapticPreset preset, HapticPattern pattern) {
    pattern.amplitude = std::clamp(pattern.amplitude, 1, 255);
    pattern.durationMs = std::max<std::int64_t>(pattern.durationMs, 0);
    presets_[Index(preset)] = pattern;
}

void LocalHaptics::Emit(HapticPreset preset, const HapticPattern& pattern) {
    // Stores a copy, so retuning the preset later leaves recorded pulses alone.
    pulses_.push_back({time_.UnscaledTime(), preset, pattern});
}

}  // namespace Engine
