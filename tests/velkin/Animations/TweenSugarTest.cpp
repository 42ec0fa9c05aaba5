#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "tests/velkin/Animations/AnimationFixture.h"
#include "velkin/Animations/SceneTransitionAnimations.h"
#include "velkin/Animations/TweenSettings.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Utilities/AnimationSettings.h"
#include "velkin/Animations/TweenSugar.h"

using Velkin::Utilities::TweenSugar;

namespace VelkinTest {
namespace {

class Sugar : public AnimationFixture {
protected:
    Engine::Transform& Box() { return scene->CreateObject("Box").GetTransform(); }

    // The largest offset of the scale from 1 over the tween's run.
    float LargestScaleOffset(const Engine::Transform& t, float seconds) {
        // Samples once per step, so a peak between two steps is missed. At 1/16 second a step, 0.5
        // seconds make 8 samples.
        float largest = 0;
        for (int i = 0, n = static_cast<int>(seconds / kStep); i < n; ++i) {
            Step();
            largest = std::max(largest, std::abs(t.LocalScale().x - 1));
        }
        return largest;
    }
};

TEST_F(Sugar, ThePunchPresetsShapeThePunchesAndTheAssetOverridesThem) {
    struct Case {
        const char* name;
        Engine::Tween (*punch)(Engine::Transform&);
        float duration;
        Engine::Ease ease;
    };
    const Case cases[] = {
        {"interface", &TweenSugar::PunchUI, 0.3f, Engine::Ease::InOutSine},
        {"gameplay", &TweenSugar::PunchGameplay, 0.2f, Engine::Ease::OutQuad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Transform& box = Box();
        const Engine::Tween t = c.punch(box);
        EXPECT_FLOAT_EQ(t.Duration(), c.duration);
        EXPECT_EQ(t.GetEase(), c.ease);
        // Half a second outlasts both presets, 0.3 and 0.2, so the scale is back at 1 afterwards;
        // the lower bound shows that it moved at all.
        const float largest = LargestScaleOffset(box, 0.5f);
        EXPECT_GT(largest, 0.05f);
        EXPECT_LE(largest, 0.2f + 1e-4f);
        EXPECT_THAT(box.LocalScale(), Near(glm::vec3(1))) << "a punch ends where it started";
    }

    UseContent({{"resources/TweenSettings.json",
                 R"({"type": "TweenSettings", "UIPunch": {"duration": 0.5, "amplitude": 1, "ease": "Linear", "vibrato": 2, "elasticity": 0}})"}});
    const Engine::Tween t = TweenSugar::PunchUI(Box());
    EXPECT_FLOAT_EQ(t.Duration(), 0.5f);
    EXPECT_EQ(t.GetEase(), Engine::Ease::Linear);
}

TEST_F(Sugar, TwoPunchesOnOneTransformRunTogether) {
    Engine::Transform& box = Box();
    const Engine::Tween a = TweenSugar::PunchGameplay(box);
    Step();
    const Engine::Tween b = TweenSugar::PunchGameplay(box);
    // Two steps are 0.125 seconds, within the 0.2 a punch lasts, so a stopped tween could only
    // mean that the second start ended the first.
    Step();
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_TRUE(b.IsPlaying());
}

TEST_F(Sugar, ShakesUseTheShakePresetsAndComeBackToTheStart) {
    UseContent({{"resources/TweenSettings.json",
                 R"({"type": "TweenSettings", "GameplayShake": {"duration": 0.25, "amplitude": 0.5, "ease": "Linear", "vibrato": 10, "randomness": 90}})"}});
    Engine::Transform& box = Box();
    box.SetPosition({1, 2, 3});
    const Engine::Tween t = TweenSugar::ShakeGameplay(box);
    EXPECT_FLOAT_EQ(t.Duration(), 0.25f);
    float largest = 0;
    // Six steps are 0.375 seconds, past the 0.25 of the shake, so the last position is the resting
    // one.
    for (int i = 0; i < 6; ++i) {
        Step();
        largest = std::max(largest, glm::length(box.Position() - glm::vec3(1, 2, 3)));
    }
    EXPECT_GT(largest, 0.0f);
    EXPECT_THAT(box.Position(), Near(glm::vec3(1, 2, 3)));
}

TEST_F(Sugar, AnimationSettingsRecordsStartTheTweenTheyDescribe) {
    Engine::Transform& mover = Box();
    mover.SetPosition({1, 0, 0});
    Utilities::Move move;  // relative by default
    move.to = {0, 2, 0};
    move.duration = 0.5f;
    move.Play(mover);

    Engine::Transform& grower = Box();
    grower.SetLocalScale(glm::vec3(2));
    Utilities::Scale grow;
    grow.to = 3;
    grow.isRelative = true;
    grow.duration = 0.5f;
    grow.Play(grower);

    Engine::Transform& turner = Box();
    Utilities::Rotation turn;
    turn.to = {0, 270, 0};  // the shortest way is a quarter turn back
    turn.duration = 0.5f;
    turn.Play(turner);

    Seconds(0.25f);
    // A turn of -90 degrees is at -45 after half its time, which points forward to (-h, 0, h) with
    // h = sin 45. The long way, 270 degrees, would be at 135 there, pointing to (h, 0, -h).
    const float h = std::sqrt(0.5f);
    EXPECT_THAT(turner.Forward(), Near(glm::vec3(-h, 0, h)));
    // By now the tweens are over. The relative ones add to the start: (1, 0, 0) + (0, 2, 0) = (1,
    // 2, 0) and 2 + 3 = 5.
    Seconds(0.5f);
    EXPECT_THAT(mover.Position(), Near(glm::vec3(1, 2, 0)));
    EXPECT_THAT(grower.LocalScale(), Near(glm::vec3(5)));
    EXPECT_THAT(turner.Forward(), Near(glm::vec3(-1, 0, 0)));
}

TEST_F(Sugar, TheSceneTransitionSwitchesItsOverlayOnAfterTheLoadersFirstDelay) {
    UseCoreSettings(R"("veryFirstNextLevelLoadDelay": 0.5)");
    Engine::SceneObject& overlay = scene->CreateObject("FadeOut");
    overlay.SetActive(false);
    Engine::SceneObject& holder = scene->CreateObject("Transition");
    holder.AddComponent<Velkin::SceneTransitionAnimations>()._fadeOut = Engine::Ref<Engine::SceneObject>(&overlay);
    // A second one without an overlay: its scheduled activation finds nothing.
    scene->CreateObject("Bare").AddComponent<Velkin::SceneTransitionAnimations>();
    Step();

    // Capturing starts before the state is pushed, so an error from the transition without an
    // overlay would be seen.
    Engine::LogCapture log;
    auto* machine = runtime.Scenes().FindFirst<Velkin::Core::GameStateMachine>();
    ASSERT_NE(machine, nullptr);
    machine->Push<Velkin::Core::SceneLoading>();
    runtime.GetTime().SetTimeScale(0);  // the delay runs in real time
    // With game time halted, seven steps stay short of the 0.5 second delay and two more pass it,
    // at 0.5625.
    Seconds(0.4375f);
    EXPECT_FALSE(overlay.ActiveSelf());
    Seconds(0.125f);
    EXPECT_TRUE(overlay.ActiveSelf());
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace VelkinTest
