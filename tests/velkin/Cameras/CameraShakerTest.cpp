#include <gtest/gtest.h>

#include <memory>

#include "engine/render/VirtualCamera.h"
#include "tests/velkin/Fixture.h"
#include "velkin/Cameras/CameraShaker.h"
#include "velkin/Cameras/MainCameraShaker.h"
#include "engine/ui/CanvasImage.h"
#include "velkin/Cameras/ScreenFlash.h"
#include "velkin/Cameras/ShakeCameraOnEnable.h"
#include "velkin/Cameras/ShakeProfile.h"
#include "velkin/Core/GameStateMachine.h"

using namespace Velkin::Cameras;

namespace VelkinTest {
namespace {

class Shakers : public Fixture {
protected:
    // The caller owns the profile and hands the shaker a bare pointer, which Profile() later gives
    // back, so it has to be kept alive for as long as the shake is being watched.
    std::unique_ptr<ShakeProfile> Profile(float intensity, float time, float delay, float frequency = 3.0f) {
        auto profile = std::make_unique<ShakeProfile>();
        profile->intensity = intensity;
        profile->time = time;
        profile->delay = delay;
        profile->frequency = frequency;
        return profile;
    }
    // Adding a half rounds to the nearest frame, since the cast alone would drop a frame whenever
    // the product lands just under a whole number.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }

    // Declared before vcam because members are initialised in this order and the camera is added
    // to this object.
    Engine::SceneObject& rig = scene->CreateObject("Vcam");
    Engine::VirtualCamera& vcam = rig.AddComponent<Engine::VirtualCamera>();
};

TEST_F(Shakers, AShakeStartsAfterItsDelayAndItsAmplitudeFallsLinearlyToZero) {
    auto& shaker = rig.AddComponent<CameraShaker>();
    const auto profile = Profile(2.0f, 1.0f, 0.5f);
    shaker.Shake(profile.get());
    EXPECT_EQ(shaker.Camera(), &vcam);
    Seconds(0.45f);
    EXPECT_EQ(vcam.AmplitudeGain(), 0.0f);
    EXPECT_EQ(vcam.FrequencyGain(), 1.0f);
    Seconds(0.1f);  // 0.55 s: just started
    // At 0.55 s the fall is 0.05 s old, so the amplitude is about 2 * (1 - 0.05) = 1.9; the
    // tolerance leaves room for a few frames either way.
    EXPECT_NEAR(vcam.AmplitudeGain(), 2.0f, 0.15f);
    EXPECT_EQ(vcam.FrequencyGain(), 3.0f);
    Seconds(0.45f);  // 1.0 s: half way down
    EXPECT_NEAR(vcam.AmplitudeGain(), 1.0f, 0.05f);
    // Now 1.55 s have passed, just beyond the delay plus the fall, 0.5 + 1.0.
    Seconds(0.55f);
    EXPECT_EQ(vcam.AmplitudeGain(), 0.0f);
    EXPECT_LE(shaker.ShakeTimeLeft(), 0.0f);
    EXPECT_EQ(vcam.FrequencyGain(), 3.0f) << "the frequency stays after the shake";
    // The fall runs in game time: a paused game holds the shake.
    shaker.Shake(profile.get());
    // This stops about 0.1 s into the fall, on the slope near 1.8. A shake not yet begun or
    // already over would hold its value even without the pause.
    Seconds(0.6f);
    runtime.GetTime().SetTimeScale(0.0f);
    const float held = vcam.AmplitudeGain();
    Seconds(1.0f);
    EXPECT_EQ(vcam.AmplitudeGain(), held);
}

TEST_F(Shakers, AnUnsetProfileOnlyFindsTheCamera) {
    auto& shaker = rig.AddComponent<CameraShaker>();
    // A value the shaker would not arrive at by itself, so any write to the gain shows up below.
    vcam.SetAmplitudeGain(0.25f);
    shaker.Shake(nullptr);
    EXPECT_EQ(shaker.Camera(), &vcam);
    EXPECT_EQ(shaker.Profile(), nullptr);
    // A null profile must not leave a delayed call waiting that would run later with nothing to
    // read.
    EXPECT_FALSE(shaker.IsInvoking("ShakeUsingProfile"));
    Seconds(1.0f);
    EXPECT_EQ(vcam.AmplitudeGain(), 0.25f);
    EXPECT_EQ(vcam.FrequencyGain(), 1.0f);
}

TEST_F(Shakers, ANewShakeTakesOverFromItsOwnIntensityOnceItsDelayHasPassed) {
    auto& shaker = rig.AddComponent<CameraShaker>();
    const auto first = Profile(2.0f, 1.0f, 0.0f);
    const auto second = Profile(4.0f, 2.0f, 0.25f, 5.0f);
    shaker.Shake(first.get());
    Seconds(0.5f);
    EXPECT_NEAR(vcam.AmplitudeGain(), 1.0f, 0.05f);
    shaker.Shake(second.get());
    // The second shake's delay of 0.25 s is not over after 0.2 s, so the first goes on falling, to
    // about 2 * (1 - 0.7) = 0.6.
    Seconds(0.2f);  // still the first shake falling
    EXPECT_LT(vcam.AmplitudeGain(), 1.0f);
    Seconds(0.1f);
    // The new shake is 0.05 s old: 4 * (1 - 0.05 / 2) = 3.9. It starts from its own intensity,
    // with nothing added from the first. One second later it is at 4 * (1 - 1.05 / 2) = 1.9.
    EXPECT_NEAR(vcam.AmplitudeGain(), 4.0f, 0.2f);
    EXPECT_EQ(vcam.FrequencyGain(), 5.0f);
    Seconds(1.0f);
    EXPECT_NEAR(vcam.AmplitudeGain(), 2.0f, 0.2f);
}

struct EndCase {
    const char* name;
    bool win;
};

class MainShaker : public Shakers, public ::testing::WithParamInterface<EndCase> {};

TEST_P(MainShaker, ShakesWithTheProfileOfTheOutcomeAndNeverBoth) {
    Velkin::Core::GameStateMachine& machine = scene->CreateObject("Machine").AddComponent<Velkin::Core::GameStateMachine>();
    const auto win = Profile(2.0f, 1.0f, 0.0f, 7.0f);
    const auto lose = Profile(3.0f, 1.0f, 0.0f, 9.0f);
    // Off while the profiles are set, so that both are in place when the shaker's hooks run.
    rig.SetActive(false);
    auto& shaker = rig.AddComponent<MainCameraShaker>();
    shaker._winShake = win.get();
    shaker._loseShake = lose.get();
    rig.SetActive(true);

    machine.Push<Velkin::Core::RunningState>();
    if (GetParam().win) {
        machine.Push<Velkin::Core::WinState>();
        // The opposite outcome comes straight after the real one, before any frame. The different
        // frequencies, 7 and 9, show which profile reached the camera.
        machine.PushSafely<Velkin::Core::LoseState>();
    } else {
        machine.Push<Velkin::Core::LoseState>();
        machine.PushSafely<Velkin::Core::WinState>();
    }
    Frames(1);
    EXPECT_EQ(shaker.Profile(), GetParam().win ? win.get() : lose.get());
    EXPECT_EQ(vcam.FrequencyGain(), GetParam().win ? 7.0f : 9.0f);
    EXPECT_NEAR(vcam.AmplitudeGain(), GetParam().win ? 2.0f : 3.0f, 0.1f);
}

// The last argument names the cases Win and Lose in the test report. Such names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Outcomes, MainShaker, ::testing::Values(EndCase{"Win", true}, EndCase{"Lose", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shakers, AMainShakerWhoseObjectIsGoneIsNotCalled) {
    Velkin::Core::GameStateMachine& machine = scene->CreateObject("Machine").AddComponent<Velkin::Core::GameStateMachine>();
    const auto win = Profile(2.0f, 1.0f, 0.0f);
    rig.AddComponent<MainCameraShaker>()._winShake = win.get();
    // Destroyed before any state is pushed, so the machine must cope with a listener that has
    // gone. The rig and its camera are not read after this; the machine is what is left to ask.
    Engine::DestroyImmediate(rig);
    machine.Push<Velkin::Core::RunningState>();
    machine.Push<Velkin::Core::WinState>();
    Frames(2);
    EXPECT_TRUE(machine.Was<Velkin::Core::WinState>());
}

// An impact effect shakes the main camera each time it is switched on, with its own profile;
// without a main shaker in the scene it does nothing.
TEST_F(Shakers, AnImpactSwitchedOnShakesTheMainCameraEachTime) {
    auto& shaker = rig.AddComponent<MainCameraShaker>();
    const auto bang = Profile(1.5f, 0.5f, 0.0f, 12.0f);
    Engine::SceneObject& effect = scene->CreateObject("Explosion");
    // Held inactive until the profile is set, because switching on is what sets off the shake.
    effect.SetActive(false);
    effect.AddComponent<ShakeCameraOnEnable>()._profile = bang.get();
    effect.SetActive(true);
    Frames(1);
    EXPECT_EQ(shaker.Profile(), bang.get());
    EXPECT_EQ(vcam.FrequencyGain(), 12.0f);
    EXPECT_NEAR(vcam.AmplitudeGain(), 1.5f, 0.1f);
    Seconds(0.6f);
    EXPECT_EQ(vcam.AmplitudeGain(), 0.0f);

    // The effect is still active here, so it has to go off first for the next line to count as
    // switching on.
    effect.SetActive(false);
    effect.SetActive(true);
    Frames(1);
    EXPECT_NEAR(vcam.AmplitudeGain(), 1.5f, 0.1f) << "switched on again, it shakes again";

    Engine::DestroyImmediate(rig);
    effect.SetActive(false);
    effect.SetActive(true);
    Frames(1);  // no shaker left: nothing to reach, nothing fails
}

// An explosion lights the whole view for a moment; the light fades in real time, so the
// slow motion that follows a blast does not hold the screen white.
TEST_F(Shakers, AnImpactWithAFlashLightsTheScreenWhichFadesInRealTime) {
    Engine::SceneObject& screen = scene->CreateObject("Flash");
    auto& image = screen.AddComponent<Engine::CanvasImage>();
    image.SetColor({1, 1, 1, 0});
    auto& flash = screen.AddComponent<ScreenFlash>();
    flash._fadeTime = 0.5f;
    Engine::SceneObject& effect = scene->CreateObject("Explosion");
    effect.SetActive(false);
    auto& impact = effect.AddComponent<ShakeCameraOnEnable>();
    impact._flash = 0.6f;
    Frames(1);
    effect.SetActive(true);
    EXPECT_FLOAT_EQ(image.GetColor().a, 0.6f);

    runtime.GetTime().SetTimeScale(0);
    Seconds(1);
    EXPECT_FLOAT_EQ(image.GetColor().a, 0.6f) << "a pause (time stopped) holds the flash";
    runtime.GetTime().SetTimeScale(0.1f);
    Seconds(0.25f);
    EXPECT_NEAR(image.GetColor().a, 0.3f, 0.02f) << "half faded after half the fade, whatever the time scale";
    flash.Flash(0.1f);
    EXPECT_NEAR(flash.Alpha(), 0.3f, 0.02f) << "a weaker flash does not dim a stronger one";
    Seconds(0.3f);
    EXPECT_EQ(image.GetColor().a, 0.0f);
}

}  // namespace
}  // namespace VelkinTest
