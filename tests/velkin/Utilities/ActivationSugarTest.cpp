#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Error.h"
#include "engine/tween/TweenService.h"
#include "engine/tween/Tweens.h"
#include "tests/velkin/Fixture.h"
#include "velkin/Core/SceneLoader.h"
#include "velkin/Utilities/ActivationSugar.h"
#include "velkin/Databases/CommonLazyFacade.h"
#include "velkin/Utilities/GameHooks.h"

using Velkin::Utilities::ActivationSugar;
using ::testing::ElementsAre;

namespace VelkinTest {
namespace {

// A sixteenth of a second is exact in binary floating point, so the steps add up without rounding
// error and the times in these tests are whole numbers of steps.
constexpr float kStep = 1.0f / 16;

// A game whose every scene is a level: the scene loader then takes the level path (game
// state, transition delays, tween clearing) without any game's Level component.
class EveryScenesALevel final : public Velkin::Utilities::GameHooks {
public:
    std::optional<int> LevelNumber() const override { return 1; }
    std::optional<int> NextLevelNumber() const override { return 2; }
    Engine::SceneObject* Rider() const override { return nullptr; }
    bool KillThroughHealth(Engine::SceneObject&, Engine::SceneObject*, float, bool) override { return false; }
    bool FinishRewardClaimed() const override { return false; }
};

class Hooks : public Engine::Component {
public:
    // Keeps a reference to the journal, which must outlive the component because the hooks write
    // to it.
    explicit Hooks(std::vector<std::string>& journal) : journal_(journal) {}

protected:
    void OnEnabled() override { journal_.push_back("enabled"); }
    void OnDisabled() override { journal_.push_back("disabled"); }

private:
    std::vector<std::string>& journal_;
};

class Activation : public Fixture {
protected:
    Engine::TweenService& tweens = runtime.AddService<Engine::TweenService>();
    Engine::SceneObject& target = scene->CreateObject("Target");

    void Seconds(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) runtime.Step(kStep);
    }
};

TEST_F(Activation, ImmediateFormsSwitchAtOnceAndReactivateRunsBothHooks) {
    std::vector<std::string> journal;
    target.AddComponent<Hooks>(journal);
    // Drops what adding the component to an active object may have written.
    journal.clear();

    ActivationSugar::Off(&target);
    EXPECT_FALSE(target.ActiveSelf());
    ActivationSugar::On(&target);
    EXPECT_TRUE(target.ActiveSelf());
    // Drops the entries of the Off and On calls, so what remains below comes from Reactivate
    // alone, in the order disabled, then enabled.
    journal.clear();
    ActivationSugar::Reactivate(&target);
    EXPECT_TRUE(target.ActiveSelf());
    EXPECT_THAT(journal, ElementsAre("disabled", "enabled"));
    Engine::DestroyImmediate(target);  // before the journal goes
}

TEST_F(Activation, SwitchActivityFlipsTheOwnFlagEvenUnderAnInactiveParent) {
    Engine::SceneObject& parent = scene->CreateObject("Parent");
    Engine::SceneObject& child = scene->CreateObject("Child", &parent.GetTransform());
    parent.SetActive(false);
    ASSERT_TRUE(child.ActiveSelf());
    // The child's own flag is still true although its parent makes it inactive. Flipping that flag
    // gives false; flipping the effective state would set it to true and change nothing.
    ActivationSugar::SwitchActivity(&child);
    EXPECT_FALSE(child.ActiveSelf());
    ActivationSugar::SwitchActivity(&child);
    EXPECT_TRUE(child.ActiveSelf());
}

TEST_F(Activation, AMissingTargetIsSkippedOrRaisesBeforeAnythingIsScheduled) {
    ActivationSugar::On(nullptr);
    ActivationSugar::Off(nullptr, 1.0f);
    ActivationSugar::Reactivate(nullptr, 1.0f);
    ActivationSugar::SwitchActivity(nullptr);
    EXPECT_EQ(tweens.ActiveCount(), 0);

    // These calls pass false for the last argument, which turns the silent skip into an error. The
    // delayed Off raises in the call itself and not when the delay ends, so the tween count below
    // stays 0.
    const std::function<void()> strict[] = {
        [] { ActivationSugar::On(nullptr, false); },         [] { ActivationSugar::Off(nullptr, 1.0f, false); },
        [] { ActivationSugar::Reactivate(nullptr, false); }, [] { ActivationSugar::SwitchActivity(nullptr, false); },
    };
    for (const auto& call : strict) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const Engine::Error& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr("Value cannot be null"));
        }
    }
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(Activation, DelayedFormsRunInRealTimeAndAreNotCancelledByImmediateOnes) {
    runtime.GetTime().SetTimeScale(0);
    ActivationSugar::Off(&target, 0.5f);
    // Seven steps reach 0.4375 s, before the 0.5 s delay, and two more reach 0.5625 s, after it.
    Seconds(0.4375f);
    EXPECT_TRUE(target.ActiveSelf());
    Seconds(0.125f);
    EXPECT_FALSE(target.ActiveSelf()) << "a stopped game clock does not hold it back";

    ActivationSugar::On(&target, 1.0f);
    // The immediate Off neither cancels nor replaces the scheduled On, so the target becomes
    // active again once the full second has passed.
    ActivationSugar::Off(&target);
    Seconds(1.0625f);
    EXPECT_TRUE(target.ActiveSelf()) << "the pending On undoes the later Off";

    ActivationSugar::Reactivate(&target, 0.25f);
    // Only the switching on is delayed; the object goes off at once and comes back after 0.25 s.
    EXPECT_FALSE(target.ActiveSelf());
    Seconds(0.3125f);
    EXPECT_TRUE(target.ActiveSelf());
}

TEST_F(Activation, AZeroDelayWaitsForTheTweenLibrarysNextUpdate) {
    // Passing a delay of 0 still selects the scheduled form, so the flag is unchanged until the
    // next step.
    ActivationSugar::Off(&target, 0.0f);
    EXPECT_TRUE(target.ActiveSelf());
    runtime.Step(kStep);
    EXPECT_FALSE(target.ActiveSelf());
}

TEST_F(Activation, KillingAllTweensDiscardsPendingActivations) {
    for (const bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "Clear" : "KillAll");
        target.SetActive(true);
        ActivationSugar::Off(&target, 0.5f);
        // Half of the delay has passed when the tweens are dropped; the second stepped afterwards
        // runs well past the original due time.
        Seconds(0.25f);
        if (clear)
            Engine::Tweens::Clear();
        else
            Engine::Tweens::KillAll();
        Seconds(1.0f);
        EXPECT_TRUE(target.ActiveSelf());
    }
}

TEST_F(Activation, ASceneChangeThatClearsTweensDropsAPendingDeactivation) {
    runtime.AddService<EveryScenesALevel>();
    const std::string level = R"({"objects": [{"name": "Level"}]})";
    UseContent({{"scenes/Level_1.json", level},
                {"scenes/Level_2.json", level},
                {"resources/CoreSettings.json", R"({"type": "CoreSettings", "veryFirstNextLevelLoadDelay": 0,
                                                    "levelTransitionDuration": 0, "clearTweensOnSceneExit": true})"}},
               {"Level_1", "Level_2"});
    ASSERT_TRUE(runtime.Scenes().LoadNow("Level_1"));
    Engine::SceneObject& kept = runtime.Scenes().Active().CreateObject("Kept");
    runtime.Scenes().KeepAcrossLoads(kept);  // survives the change, so only the clearing can save it
    ActivationSugar::Off(&kept, 0.5f);
    Seconds(0.25f);
    Velkin::Utilities::CommonLazyFacade::_sceneLoader()->LoadScene("Level_2");
    Seconds(1.0f);
    EXPECT_EQ(runtime.Scenes().Active().Name(), "Level_2");
    EXPECT_TRUE(kept.ActiveSelf());
}

TEST_F(Activation, ATargetDestroyedDuringTheDelayIsSkippedOrReported) {
    Engine::SceneObject& lenient = scene->CreateObject("Lenient");
    Engine::SceneObject& strict = scene->CreateObject("Strict");
    Engine::SceneObject& reactivated = scene->CreateObject("Reactivated");
    ActivationSugar::Off(&lenient, 0.25f);
    ActivationSugar::Off(&strict, 0.25f, false);
    ActivationSugar::Reactivate(&reactivated, 0.25f);
    Engine::DestroyImmediate(lenient);
    Engine::DestroyImmediate(strict);
    Engine::DestroyImmediate(reactivated);

    // Starts after the targets are destroyed, so it records only what the scheduled calls report.
    // Three calls come due, but only the one given false logs an error; the lenient Off and the
    // Reactivate pass over their missing targets.
    Engine::LogCapture log;
    Seconds(0.5f);
    // The strict call raises inside the library's update, which reports it and goes on.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("Value cannot be null"));
}

}  // namespace
}  // namespace VelkinTest
