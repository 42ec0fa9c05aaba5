#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/common.hpp>

#include "engine/render/RenderSettings.h"
#include "tests/velkin/Fixture.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Gameplay/SlowMotionController.h"
#include "velkin/Utilities/LazySugar.h"

namespace VelkinTest {
namespace {

using Velkin::Gameplay::SlowMotionController;

// Added after the controller on its object, so it sees each physics step's result.
class StepProbe final : public Engine::Component {
public:
    struct Sample {
        float timeScale, saturation, timer;
    };
    Engine::Ref<Engine::RenderSettings> grading;
    Engine::Ref<SlowMotionController> controller;
    std::vector<Sample> samples;

protected:
    void OnFixedUpdate() override {
        samples.push_back({Engine::Runtime::Current().GetTime().TimeScale(), grading->saturation,
                           controller->SlowMotionTimer()});
    }
};

class SlowMotion : public Fixture {
protected:
    SlowMotion() {
        grading = &scene->CreateObject("Grading").AddComponent<Engine::RenderSettings>();
        Engine::SceneObject& object = scene->CreateObject("SlowMotion");
        controller = &object.AddComponent<SlowMotionController>();
        probe = &object.AddComponent<StepProbe>();
        probe->grading = grading;
        probe->controller = controller;
        attacker = &scene->CreateObject("Attacker");
    }

    float TimeScale() { return runtime.GetTime().TimeScale(); }

    // Replays the recorded steps from `from` on with the controller's rule: each step moves
    // part of the way to the target, the part being the real frame time times the rate.
    void ExpectEased(std::size_t from, float scaleTarget, float scaleRate, float saturationTarget) {
        ASSERT_GT(probe->samples.size(), from + 2) << "too few physics steps to judge the easing";
        for (std::size_t i = from + 1; i < probe->samples.size(); ++i) {
            const auto& before = probe->samples[i - 1];
            const auto& after = probe->samples[i];
            EXPECT_FLOAT_EQ(after.timeScale, glm::mix(before.timeScale, scaleTarget, kFrame * scaleRate)) << "step " << i;
            EXPECT_FLOAT_EQ(after.saturation, glm::mix(before.saturation, saturationTarget, kFrame * 5)) << "step " << i;
        }
    }

    Engine::RenderSettings* grading = nullptr;
    SlowMotionController* controller = nullptr;
    StepProbe* probe = nullptr;
    Engine::SceneObject* attacker = nullptr;
};

TEST_F(SlowMotion, TimedRequestsKeepTheLongerRemainder) {
    struct Case {
        float first, second, expected;
    };
    for (const Case c : {Case{0.3f, 0.6f, 0.6f}, Case{0.3f, 0.2f, 0.3f}, Case{0.6f, 0.6f, 0.6f}}) {
        SlowMotionController& fresh = scene->CreateObject("Fresh").AddComponent<SlowMotionController>();
        fresh.AddSlowMotion(c.first);
        fresh.AddSlowMotion(c.second);
        EXPECT_FLOAT_EQ(fresh.SlowMotionTimer(), c.expected) << c.first << " then " << c.second;
    }
}

TEST_F(SlowMotion, AnUntimedRequestEasesToQuarterSpeedAndGreyThenBack) {
    controller->RequestUntimedSlowMotion(attacker);
    Frames(60);
    ExpectEased(0, 0.25f, 7, 0);
    EXPECT_NEAR(probe->samples.front().timeScale, glm::mix(1.0f, 0.25f, kFrame * 7), 1e-6f) << "from full speed";

    Frames(5 * 60);
    EXPECT_NEAR(TimeScale(), 0.25f, 0.01f);
    EXPECT_NEAR(grading->saturation, 0.0f, 0.01f);

    controller->StopMySlowMotion(attacker);
    const std::size_t released = probe->samples.size();
    Frames(60);
    ExpectEased(released - 1, 1, 3, 1.2f);

    Frames(5 * 60);
    EXPECT_NEAR(TimeScale(), 1.0f, 0.01f);
    EXPECT_NEAR(grading->saturation, 1.2f, 0.01f) << "colours come back slightly boosted";
}

TEST_F(SlowMotion, ATimedBurstSlowsTimeWithoutGreyAndCountsRealTimePerStep) {
    controller->AddSlowMotion(0.6f);
    Frames(30);
    ExpectEased(0, 0.25f, 7, 1.2f);
    EXPECT_GT(grading->saturation, 1.0f) << "only untimed requests drain the colour";
    for (std::size_t i = 1; i < probe->samples.size(); ++i)
        EXPECT_FLOAT_EQ(probe->samples[i].timer, std::max(probe->samples[i - 1].timer - kFrame, 0.0f));

    Frames(10 * 60);
    EXPECT_FLOAT_EQ(controller->SlowMotionTimer(), 0);
    EXPECT_NEAR(TimeScale(), 1.0f, 0.01f);
}

TEST_F(SlowMotion, EachRequestOfAnOwnerNeedsItsOwnWithdrawal) {
    Engine::SceneObject& stranger = scene->CreateObject("Stranger");
    controller->RequestUntimedSlowMotion(nullptr);
    EXPECT_EQ(controller->MemberCount(), 0u) << "an unset owner is ignored";

    controller->RequestUntimedSlowMotion(attacker);
    controller->RequestUntimedSlowMotion(attacker);
    controller->StopMySlowMotion(&stranger);
    controller->StopMySlowMotion(nullptr);
    EXPECT_EQ(controller->MemberCount(), 2u) << "withdrawals by others change nothing";

    controller->StopMySlowMotion(attacker);
    Frames(120);
    EXPECT_TRUE(controller->IsSlowMotion());
    EXPECT_LT(TimeScale(), 0.5f) << "still slowed after one of two withdrawals";

    controller->StopMySlowMotion(attacker);
    EXPECT_FALSE(controller->IsSlowMotion());
    Frames(240);
    EXPECT_NEAR(TimeScale(), 1.0f, 0.01f);
}

TEST_F(SlowMotion, AnOwnerDestroyedWithoutWithdrawingKeepsTheGameSlowedUntilCleaned) {
    Engine::SceneObject& kept = scene->CreateObject("Kept");
    controller->RequestUntimedSlowMotion(attacker);
    controller->RequestUntimedSlowMotion(&kept);
    Engine::DestroyImmediate(*attacker);
    EXPECT_EQ(controller->MemberCount(), 2u);

    controller->CleanNullMembers();
    EXPECT_EQ(controller->MemberCount(), 1u) << "only the destroyed owner's request goes";

    controller->AddSlowMotion(5);
    Frames(60);
    controller->ResetTimeScale();
    EXPECT_FLOAT_EQ(TimeScale(), 1) << "at once";
    EXPECT_FALSE(controller->IsSlowMotion());
}

TEST_F(SlowMotion, AWinRestoresFullSpeedAndSwitchesTheControllerOff) {
    controller->RequestUntimedSlowMotion(attacker);
    Frames(120);
    const float greyed = grading->saturation;
    ASSERT_LT(TimeScale(), 0.5f);

    Velkin::Utilities::LazySugar::FindLazy<Velkin::Core::GameStateMachine>()->Push<Velkin::Core::WinState>();
    EXPECT_FLOAT_EQ(TimeScale(), 1);
    EXPECT_FALSE(controller->isOnn);

    Engine::SceneObject& late = scene->CreateObject("Late");
    controller->RequestUntimedSlowMotion(&late);
    controller->AddSlowMotion(1);
    EXPECT_EQ(controller->MemberCount(), 2u) << "requests are still stored";
    Frames(120);
    EXPECT_FLOAT_EQ(TimeScale(), 1) << "but have no effect";
    EXPECT_FLOAT_EQ(grading->saturation, greyed) << "the colour stays where it was";
}

TEST_F(SlowMotion, ALevelStartsAtFullSpeedAndFindsTheSceneGrading) {
    runtime.GetTime().SetTimeScale(0.3f);
    Frames(1);
    EXPECT_FLOAT_EQ(TimeScale(), 1);
    EXPECT_EQ(controller->postProcessProfile.Get(), grading);
}

}  // namespace
}  // namespace VelkinTest
