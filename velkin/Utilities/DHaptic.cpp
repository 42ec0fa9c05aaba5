/*
 * Copies three pairs of amplitude and duration from the HapticSettings asset into the engine's
 * haptic service when the script starts. Nothing is written unless both the service and the asset
 * are found, so the presets are replaced together or not at all.
 */
#include "velkin/Utilities/DHaptic.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Haptics.h"
#include "velkin/Utilities/HapticSettings.h"

namespace Velkin {

void DHaptic::OnStart() {
    auto* haptics = Engine::Runtime::Current().FindService<Engine::HapticService>();
    if (!haptics) return;  // a build without haptics: nothing to tune
    const Utilities::HapticSettings* settings = Utilities::HapticSettings::Instance();
    if (!settings) {
        Engine::Log::Error("HapticSettings asset is missing; the haptic presets keep their defaults.");
        return;
    }
    // The cast is explicit because a braced list does not accept an implicit narrowing conversion.
    haptics->SetPreset(Engine::HapticPreset::Light,
                       {settings->lightAmplitude, static_cast<std::int64_t>(settings->lightDuration)});
    haptics->SetPreset(Engine::HapticPreset::Medium,
                       {settings->mediumAmplitude, static_cast<std::int64_t>(settings->mediumDuration)});
    haptics->SetPreset(Engine::HapticPreset::Heavy,
                       {settings->heavyAmplitude, static_cast<std::int64_t>(settings->heavyDuration)});
}

}  // namespace Velkin
