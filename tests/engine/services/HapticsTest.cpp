#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/services/Haptics.h"

namespace Engine {
namespace {

TEST(Haptics, PulsesAreRecordedInOrderWithThePresetValuesOfTheirMoment) {
    Runtime runtime;
    runtime.Scenes().ReplaceWithEmpty("Test");
    auto& haptics = runtime.AddService<LocalHaptics>(runtime.GetTime());
    HapticService* service = runtime.FindService<HapticService>();
    ASSERT_EQ(service, &haptics) << "callers find the back end through the interface";

    runtime.Step(0.25f);
    service->Pulse(HapticPreset::Light);  // the service's own presets until the game tunes them
    service->SetPreset(HapticPreset::Medium, {200, 45});
    runtime.Step(0.5f);
    service->Pulse(HapticPreset::Medium);
    service->Pulse(HapticPreset::Heavy);
    service->SetPreset(HapticPreset::Medium, {10, 5});  // later changes leave the record alone

    const auto light = HapticService::kDefaultPresets[0];
    const auto heavy = HapticService::kDefaultPresets[2];
    const std::vector<HapticPulse> expected{{0.25f, HapticPreset::Light, light},
                                            {0.75f, HapticPreset::Medium, {200, 45}},
                                            {0.75f, HapticPreset::Heavy, heavy}};
    EXPECT_EQ(haptics.Pulses(), expected);
}

TEST(Haptics, PresetValuesAreKeptInTheDeviceRange) {
    struct Case {
        HapticPattern set, stored;
    };
    const Case cases[] = {
        {{1, 0}, {1, 0}}, {{255, 100}, {255, 100}}, {{0, 10}, {1, 10}}, {{300, 10}, {255, 10}}, {{-5, -20}, {1, 0}},
    };
    Time time;
    LocalHaptics haptics(time);
    for (const Case& c : cases) {
        haptics.SetPreset(HapticPreset::Heavy, c.set);
        EXPECT_EQ(haptics.Preset(HapticPreset::Heavy), c.stored) << c.set.amplitude << ", " << c.set.durationMs;
    }
    EXPECT_EQ(haptics.Preset(HapticPreset::Light), HapticService::kDefaultPresets[0]) << "other presets untouched";
}

}  // namespace
}  // namespace Engine
