#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Service.h"

namespace Engine {

class Time;

enum class HapticPreset { Light, Medium, Heavy };

// One preset's pulse: amplitude 1..255 (device units) for `durationMs` milliseconds.
struct HapticPattern {
    int amplitude = 0;
    std::int64_t durationMs = 0;
    bool operator==(const HapticPattern&) const = default;
};

// Haptic feedback with three tunable presets. Presets are global to the service and
// outlive the scene that set them; pulses never fall back to a plain vibration or a
// controller rumble.
class HapticService : public Service {
public:
    // The presets a service starts with, before the game tunes them.
    static constexpr std::array<HapticPattern, 3> kDefaultPresets{{{40, 20}, {120, 35}, {255, 60}}};

    // Amplitudes outside 1..255 are clamped; a negative duration counts as 0.
    void SetPreset(HapticPreset preset, HapticPattern pattern);
    HapticPattern Preset(HapticPreset preset) const { return presets_[Index(preset)]; }

    // A player who switched haptics off feels nothing: pulses are dropped, presets kept.
    void Pulse(HapticPreset preset) {
        if (enabled_) Emit(preset, Preset(preset));
    }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsEnabled() const { return enabled_; }

protected:
    // Drives the actuator with the preset's values as they were at the request.
    virtual void Emit(HapticPreset preset, const HapticPattern& pattern) = 0;

private:
    static std::size_t Index(HapticPreset preset) { return static_cast<std::size_t>(preset); }
    std::array<HapticPattern, 3> presets_ = kDefaultPresets;
    bool enabled_ = true;
};

struct HapticPulse {
    float time = 0;  // unscaled seconds since the runtime started
    HapticPreset preset = HapticPreset::Light;
    HapticPattern pattern;
    bool operator==(const HapticPulse&) const = default;
};

// The desktop back end: there is no actuator, so pulses are only recorded, which is
// also what tests read.
class LocalHaptics final : public HapticService {
public:
    // `time` stamps the pulses; it must outlive the service (the runtime's clock).
    explicit LocalHaptics(const Time& time) : time_(time) {}

    const std::vector<HapticPulse>& Pulses() const { return pulses_; }
    void ClearPulses() { pulses_.clear(); }

private:
    void Emit(HapticPreset preset, const HapticPattern& pattern) override;

    const Time& time_;
    std::vector<HapticPulse> pulses_;
};

}  // namespace Engine
