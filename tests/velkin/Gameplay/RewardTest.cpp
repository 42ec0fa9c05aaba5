#include <gmock/gmock.h>

#include <string>

#include "engine/core/Log.h"
#include "tests/velkin/UI/ScreensFixture.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Core/SceneLoader.h"
#include "velkin/Gameplay/ClaimRewardOnClick.h"
#include "velkin/Gameplay/LevelReward.h"

using namespace Velkin;

namespace {

// Two levels; the first has a finish screen whose claim panel covers the screen's centre.
std::string LevelScene(int number, float reward, bool animated, bool withLevelReward = true) {
    const std::string levelReward =
        withLevelReward ? R"(, {"type": "LevelReward", "_reward": )" + std::to_string(reward) + "}" : "";
    return R"({"objects": [
      {"name": "Machine", "components": [{"type": "GameStateMachine", "_startState": "Running"}]},
      {"name": "Level", "components": [{"type": "Level", "_sceneNumber": )" + std::to_string(number) + "}" + levelReward + R"(]},
      {"name": "Loader", "components": [{"type": "SceneLoader"}]},
      {"name": "Db", "components": [{"type": "GameProgressionDatabase"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "Claim", "id": "claim", "components": [
          {"type": "RectTransform", "sizeDelta": [400, 200]},
          {"type": "CanvasImage"},
          {"type": "DButton"},
          {"type": "ClaimRewardOnClick", "_body": "claim", "_pickWithAnimation": )" + (animated ? "true" : "false") + R"(,
           "_popup": "popup", "_popupText": "popupText"}],
         "children": [{"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "CanvasText", "text": "CLAIM"}]}]},
        {"name": "Popup", "id": "popup", "active": false, "components": [{"type": "RectTransform"}], "children": [
          {"name": "PopupText", "id": "popupText", "components": [{"type": "RectTransform"}, {"type": "CanvasText"}]}]}
      ]}
    ]})";
}

class Rewards : public ScreensTest::Fixture {
protected:
    void UseLevels(float reward, bool animated, bool withLevelReward = true) {
        UseContent({{"scenes/Level_1.json", LevelScene(1, reward, animated, withLevelReward)},
                    {"scenes/Level_2.json", LevelScene(2, reward, animated)},
                    {"resources/CoreSettings.json",
                     R"({"type": "CoreSettings", "veryFirstNextLevelLoadDelay": 0, "levelTransitionDuration": 0,
                         "loadNextSceneDelayForClaimButton": 0.5})"}},
                   {"Level_1", "Level_2"});
        ASSERT_TRUE(runtime.Scenes().LoadNow("Level_1"));
        scene = &runtime.Scenes().Active();
        Frames(1);
    }
    Core::GameStateMachine& Machine() { return *Utilities::LazySugar::FindLazy<Core::GameStateMachine>(); }
    ClaimRewardOnClick& Claim() { return *runtime.Scenes().FindFirst<ClaimRewardOnClick>(); }
    Engine::SceneObject& Named(const std::string& name) { return *runtime.Scenes().FindObject(name); }
    std::string Active() { return runtime.Scenes().Active().Name(); }
    int StoredMoney() { return Preferences().LoadInt("Money", -1); }
    void Win() {
        Machine().Push<Core::WinState>();
        Frames(1);
    }
};

TEST_F(Rewards, LevelRewardIsTheBaseTimesTheMultiplierPlusFivePerLevelWon) {
    auto& reward = scene->CreateObject("Reward").AddComponent<Gameplay::LevelReward>();
    struct Case {
        float base, multiplier;
        int passed;
        float expected;
    };
    for (const Case c : {Case{50, 1, 1, 55}, Case{50, 1, 10, 100}, Case{20, 2, 0, 40}, Case{12.5f, 1, 0, 12.5f}}) {
        reward._reward = c.base;
        reward.multiplier.SetValue(c.multiplier);
        Db().PassedLevels.SetValue(c.passed);
        EXPECT_FLOAT_EQ(reward.Reward(), c.expected) << c.base << " x" << c.multiplier << " +" << c.passed;
    }
}

TEST_F(Rewards, TappingClaimTwicePaysOnceAfterAFifthOfASecondThenLoadsTheNextLevel) {
    UseLevels(50, true);
    Win();  // the first win: the reward is 55
    const long now = runtime.GetTime().FrameCount();
    Input().QueueTap(now + 1, {540, 960});
    Input().QueueTap(now + 4, {540, 960});
    Frames(2);
    ASSERT_TRUE(Claim().IsClaimed());
    EXPECT_FALSE(Claim().IsRewarded());
    EXPECT_TRUE(Named("Popup").ActiveSelf());
    EXPECT_EQ(Named("PopupText").GetComponent<Engine::CanvasText>()->Text(), "+55");

    Frames(8);  // 0.15 s after the first click
    EXPECT_EQ(StoredMoney(), -1) << "not paid yet";
    Frames(4);
    EXPECT_TRUE(Claim().IsRewarded());
    EXPECT_EQ(StoredMoney(), 55);

    Frames(24);  // 0.55 s after the click, well before the load
    EXPECT_EQ(Active(), "Level_1");
    Frames(10);
    EXPECT_EQ(Active(), "Level_2");
    EXPECT_EQ(StoredMoney(), 55) << "the loading state found the reward paid";
}

TEST_F(Rewards, AnimatedClaimFadesAndGrowsThePanelAPlainOneHidesItAtOnce) {
    struct Case {
        bool animated;
        float alphaAtClick;
        glm::vec3 scaleAfter;
    };
    for (const Case c : {Case{true, 1, glm::vec3(1.3f)}, Case{false, 0, glm::vec3(1)}}) {
        UseLevels(50, c.animated);
        Claim().OnClick();
        Engine::SceneObject& panel = Named("Claim");
        const auto* caption = Named("Caption").GetComponent<Engine::CanvasText>();
        EXPECT_FLOAT_EQ(panel.GetComponent<Engine::CanvasImage>()->Alpha(), c.alphaAtClick) << c.animated;
        EXPECT_FLOAT_EQ(caption->Alpha(), c.alphaAtClick) << "descendants fade too";
        Seconds(0.25f);
        EXPECT_EQ(StoredMoney(), 50) << "paid 0.2 s after the click either way";
        Seconds(0.3f);
        EXPECT_FLOAT_EQ(panel.GetComponent<Engine::CanvasImage>()->Alpha(), 0);
        EXPECT_FLOAT_EQ(caption->Alpha(), 0);
        EXPECT_NEAR(panel.GetTransform().LocalScale().x, c.scaleAfter.x, 1e-4f) << c.animated;
        Seconds(0.2f);
        EXPECT_EQ(Active(), "Level_2") << "loaded 0.7 s after the click either way";
        Preferences().DeleteKey("Money");
    }
}

TEST_F(Rewards, PopupShowsTheRewardInItsShortestForm) {
    UseLevels(12.5f, false);
    Claim().OnClick();
    EXPECT_EQ(Named("PopupText").GetComponent<Engine::CanvasText>()->Text(), "+12.5");
}

TEST_F(Rewards, LeavingTheScreenAnotherWayPaysOnceWhenTheSceneStartsLoading) {
    UseLevels(50, true);
    Win();
    Utilities::LazySugar::FindLazy<Core::SceneLoader>()->LoadLevel(2);
    EXPECT_TRUE(Claim().IsRewarded()) << "paid by the loading state";
    EXPECT_EQ(StoredMoney(), 55);
    Claim().AddRewardToMoney();
    EXPECT_EQ(StoredMoney(), 55) << "never twice";
    Frames(2);
    EXPECT_EQ(Active(), "Level_2");
}

TEST_F(Rewards, WithoutALevelRewardTheClaimFailsToStartAndNeverPays) {
    Engine::LogCapture log;
    UseLevels(50, true, false);
    EXPECT_TRUE(log.Contains("Single NOT found")) << "the lookup's own error";
    Utilities::LazySugar::FindLazy<Core::SceneLoader>()->LoadLevel(2);
    EXPECT_FALSE(Claim().IsRewarded());
}

}  // namespace
