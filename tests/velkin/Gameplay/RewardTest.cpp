// The level reward and its claim: the sum, paying once, the coins and the popup.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/velkin/UI/ScreensFixture.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Core/SceneLoader.h"
#include "velkin/Gameplay/ClaimRewardOnClick.h"
#include "velkin/Gameplay/LevelReward.h"
#include "velkin/Pools/Pool.h"

using namespace Velkin;

namespace {

// Two levels; the first has a finish screen whose claim panel covers the screen's centre.
std::string LevelScene(int number, float reward, bool animated, bool withLevelReward = true, bool coins = false) {
    // The optional pieces open with a comma because each is spliced in behind an existing element;
    // left empty, they still leave valid JSON. The coin fields name the pool by the id "coins",
    // which only the coin objects define, so both hang on the same flag.
    const std::string coinFields = coins ? R"(, "_coinPool": "coins", "_coinCount": 4, "_coinFlight": 0.3)" : "";
    const std::string coinObjects = coins ? R"(,
        {"name": "Coins", "id": "coins", "components": [{"type": "RectTransform"}, {"type": "Pool", "_poolType": {"asset": "TestCoins"}}]},
        {"name": "Counter", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "sizeDelta": [50, 50]},
                                           {"type": "FlyingUITarget"}]})"
                                          : "";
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
           "_popup": "popup", "_popupText": "popupText")" + coinFields + R"(}],
         "children": [{"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "CanvasText", "text": "CLAIM"}]}]},
        {"name": "Popup", "id": "popup", "active": false, "components": [{"type": "RectTransform"}], "children": [
          {"name": "PopupText", "id": "popupText", "components": [{"type": "RectTransform"}, {"type": "CanvasText"}]}]})" +
           coinObjects + R"(
      ]}
    ]})";
}

class Rewards : public ScreensTest::Fixture {
protected:
    // Only Level_1 takes the last two flags; Level_2 is built with a LevelReward and no coins. The
    // fixture's scene pointer is set again because the load replaces the active scene. A failed
    // ASSERT here leaves this helper, not the calling test.
    void UseLevels(float reward, bool animated, bool withLevelReward = true, bool coins = false) {
        UseContent({{"scenes/Level_1.json", LevelScene(1, reward, animated, withLevelReward, coins)},
                    {"templates/Coin.json",
                     R"({"name": "Coin", "components": [{"type": "PoolMember"}, {"type": "RectTransform"}, {"type": "CanvasImage"}]})"},
                    {"resources/TestCoins.json",
                     R"({"type": "PoolType", "poolName": "Coins", "prefab": {"template": "Coin"}, "size": 4, "lifetime": 1})"},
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
    // Looked up on each call, not stored, so a test that loads the levels again gets the new
    // scene's component. A reference kept across a load would dangle.
    ClaimRewardOnClick& Claim() { return *runtime.Scenes().FindFirst<ClaimRewardOnClick>(); }
    Engine::SceneObject& Named(const std::string& name) { return *runtime.Scenes().FindObject(name); }
    std::string Active() { return runtime.Scenes().Active().Name(); }
    // The default of -1 tells "nothing saved yet" from a saved total of 0.
    int StoredMoney() { return Preferences().LoadInt("Money", -1); }
    // Winning counts one passed level, so a base of 50 pays 50 + 5 = 55. Tests that skip this call
    // are paid the bare 50.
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
    // For example, 50 x 1 + 5 x 10 = 100, and 20 x 2 + 5 x 0 = 40. The last case keeps its half,
    // so the reward is not rounded.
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
    // The second tap falls after the two frames below but before the payment, when the claim is
    // taken and not yet paid.
    Input().QueueTap(now + 4, {540, 960});
    Frames(2);
    ASSERT_TRUE(Claim().IsClaimed());
    EXPECT_FALSE(Claim().IsRewarded());
    EXPECT_TRUE(Named("Popup").ActiveSelf());
    EXPECT_EQ(Named("PopupText").GetComponent<Engine::CanvasText>()->Text(), "+55");

    Frames(8);  // 0.15 s after the first click
    EXPECT_EQ(StoredMoney(), -1) << "not paid yet";
    // Now about 0.22 s after the first click. Had the second tap restarted the 0.2 s wait, the
    // money would still be missing here.
    Frames(4);
    EXPECT_TRUE(Claim().IsRewarded());
    EXPECT_EQ(StoredMoney(), 55);

    Frames(24);  // 0.55 s after the click, well before the load
    EXPECT_EQ(Active(), "Level_1");
    Frames(10);
    EXPECT_EQ(Active(), "Level_2");
    EXPECT_EQ(StoredMoney(), 55) << "the loading state found the reward paid";
}

// With a coin pool the reward reaches the counter as coins: four shares of 55 land one
// after another once the coins have flown, they add up to the reward exactly, and the
// next level loads only after the last one landed.
TEST_F(Rewards, AClaimWithCoinsPaysAsTheyLandAndLoadsAfterTheLast) {
    UseLevels(50, false, true, true);
    Win();
    ASSERT_EQ(runtime.Scenes().FindFirst<Pool>()->IdleCount(), 4u) << "the coins are made when the window opens";
    std::vector<float> steps;
    // Records the running total at each change, not the share added, so the first entry is 55 / 4
    // = 13.75 and the last is the full 55.
    Db().Money.Changed.Add([&](float value) { steps.push_back(value); });
    Claim().OnClick();
    Seconds(0.2f);
    // The claim counts as rewarded once the coins are launched, before any money has moved.
    EXPECT_TRUE(Claim().IsRewarded());
    EXPECT_TRUE(steps.empty()) << "nothing lands before the coins arrive";
    Seconds(0.45f);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_FLOAT_EQ(steps.front(), 13.75f);
    EXPECT_FLOAT_EQ(steps.back(), 55);
    EXPECT_EQ(Active(), "Level_1");
    Seconds(0.6f);
    EXPECT_EQ(Active(), "Level_2");
    EXPECT_EQ(StoredMoney(), 55);
}

TEST_F(Rewards, CoinsStillFlyingWhenTheSceneGoesAnotherWayArePaidThen) {
    UseLevels(50, false, true, true);
    Win();
    Claim().OnClick();
    Seconds(0.25f);  // launched, none landed
    runtime.Scenes().FindFirst<Core::SceneLoader>()->LoadLevel(2);
    // Read with no frame in between: starting the load pays the outstanding shares at once.
    EXPECT_EQ(StoredMoney(), 55);
    Seconds(1);
    EXPECT_EQ(StoredMoney(), 55) << "the coins landing later pay nothing more";
}

TEST_F(Rewards, AnimatedClaimFadesAndGrowsThePanelAPlainOneHidesItAtOnce) {
    struct Case {
        bool animated;
        float alphaAtClick;
        glm::vec3 scaleAfter;
    };
    // The animated panel is still opaque at the click and ends at scale 1.3; the plain one is
    // transparent at once and keeps its scale.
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
        // 0.75 s after the click, just past the 0.2 s wait for payment plus the 0.5 s load delay
        // from the settings.
        Seconds(0.2f);
        EXPECT_EQ(Active(), "Level_2") << "loaded 0.7 s after the click either way";
        // The stored total outlives the scene, so without this the second case would start with
        // the first one's 50.
        Preferences().DeleteKey("Money");
    }
}

TEST_F(Rewards, PopupShowsTheRewardInItsShortestForm) {
    // The scene text holds this as 12.500000, so the popup has to drop the trailing zeros itself.
    UseLevels(12.5f, false);
    Claim().OnClick();
    EXPECT_EQ(Named("PopupText").GetComponent<Engine::CanvasText>()->Text(), "+12.5");
}

TEST_F(Rewards, LeavingTheScreenAnotherWayPaysOnceWhenTheSceneStartsLoading) {
    UseLevels(50, true);
    Win();
    // Nobody clicked the claim, and the checks below run before the next frame, so the payment
    // must happen inside this call.
    Utilities::LazySugar::FindLazy<Core::SceneLoader>()->LoadLevel(2);
    EXPECT_TRUE(Claim().IsRewarded()) << "paid by the loading state";
    EXPECT_EQ(StoredMoney(), 55);
    Claim().AddRewardToMoney();
    EXPECT_EQ(StoredMoney(), 55) << "never twice";
    Frames(2);
    EXPECT_EQ(Active(), "Level_2");
}

TEST_F(Rewards, WithoutALevelRewardTheClaimFailsToStartAndNeverPays) {
    // Capturing starts before the level loads because the failed lookup is logged while UseLevels
    // runs.
    Engine::LogCapture log;
    UseLevels(50, true, false);
    EXPECT_TRUE(log.Contains("Single NOT found")) << "the lookup's own error";
    // Even the loading state, which pays an unclaimed reward in other tests, leaves this one
    // unpaid.
    Utilities::LazySugar::FindLazy<Core::SceneLoader>()->LoadLevel(2);
    EXPECT_FALSE(Claim().IsRewarded());
}

}  // namespace
