#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/velkin/UI/ButtonFixture.h"
#include "tests/velkin/LevelContent.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Gameplay/ClaimRewardOnClick.h"
#include "velkin/Gameplay/LevelReward.h"
#include "velkin/UI/GoNextLevelOnClick.h"
#include "velkin/UI/GoRecentLevelOnClick.h"
#include "velkin/UI/LoadLevelOnClick.h"
#include "velkin/UI/ReloadCurrentLevelOnClick.h"
#include "velkin/Core/GameState.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Databases/CommonLazyFacade.h"

using namespace Velkin;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace VelkinTest {
namespace {

// Counts its loads instead of loading, so repeated activations can be seen.
class CountingLoader : public FinishScreenSceneLoader {
public:
    int loads = 0;

protected:
    void LoadScene() override { ++loads; }
};

// Level scenes 1..3 with a running machine; the finish screen is built in code on top.
class FinishScreens : public ButtonFixture {
protected:
    void StartLevel(int number) {
        auto files = LevelScenes(3, R"(, {"type": "GameStateMachine", "_startState": "Running"},
                                       {"type": "LevelReward", "_reward": 10})");
        files.emplace_back("resources/CoreSettings.json", R"({"type": "CoreSettings"})");
        UseContent(files, LevelNames(3));
        runtime.Scenes().LoadNow("Level_" + std::to_string(number));
        scene = &runtime.Scenes().Active();
        screen = &MakeCanvas();
        Utilities::CommonLazyFacade::_db();  // its start records the level before a test edits the record
        Frames(1);
        Utilities::CommonLazyFacade::_stateMachine()->Push<Core::WinState>();  // finish screens follow a win
    }
    std::string Active() { return runtime.Scenes().Active().Name(); }

public:  // the case table below places components through it
    template <class T>
    T& OnScreen(const std::string& name, glm::vec2 pixels, const std::function<void(T&)>& configure = {},
                bool withButton = true) {
        Engine::SceneObject& object = Image(name, *screen, pixels).GetSceneObject();
        if (withButton) object.AddComponent<UI::DButton>();
        return Add<T>(object, configure);
    }
protected:
    ClaimRewardOnClick& Claim(bool clickOnPress) {
        auto& claim = OnScreen<ClaimRewardOnClick>("Claim", {100, 100});
        if (clickOnPress) claim.Get<UI::DButton>()->SetPointerDownAsClick();
        Frames(1);  // its start subscribes the payment to the loading state
        return claim;
    }
    static float Money() { return Utilities::CommonLazyFacade::_db()->Money.Value(); }

    Engine::SceneObject* screen = nullptr;
};

TEST_F(FinishScreens, ATapAnywhereLoaderActsOnceOnTheFirstRelease) {
    StartLevel(1);
    auto& loader = OnScreen<CountingLoader>("Screen", {400, 800}, {}, false);
    Press(kOffButton);
    EXPECT_EQ(loader.loads, 0) << "a press is not a release";
    Release(kOffButton);
    EXPECT_EQ(loader.loads, 1);
    EXPECT_TRUE(loader.Was());
    Tap(kOffButton);
    Tap(kOffButton);
    EXPECT_EQ(loader.loads, 1);
}

TEST_F(FinishScreens, ATapAnywhereGoesToTheNextLevelHeadless) {
    StartLevel(1);
    Engine::LogCapture log;
    OnScreen<UI::GoNextLevelOnClick>("Screen", {400, 800}, {}, false);
    Input().QueueTap(NextFrame(), {10, 10});
    Frames(2);
    EXPECT_EQ(Active(), "Level_2");
    EXPECT_THAT(log.Errors(), IsEmpty()) << "a tap-anywhere loader needs no button";
}

TEST_F(FinishScreens, AButtonOnlyLoaderIgnoresReleasesElsewhere) {
    StartLevel(1);
    auto& loader = OnScreen<CountingLoader>("Next", {100, 100}, [](CountingLoader& l) { l._isButton = true; });
    Tap(kOffButton);
    EXPECT_EQ(loader.loads, 0);
    Tap(kOnButton);
    EXPECT_EQ(loader.loads, 1);
}

TEST_F(FinishScreens, TheTapThatPressedTheClaimFirstIsDroppedOnceAndTheNextOneLoads) {
    StartLevel(1);
    ClaimRewardOnClick& claim = Claim(true);
    auto& loader = OnScreen<CountingLoader>("Screen", {400, 800}, {}, false);
    Tap(kOnButton);
    EXPECT_TRUE(claim.IsClaimed());
    EXPECT_EQ(loader.loads, 0);
    EXPECT_FALSE(loader.Was());
    Tap(kOffButton);
    EXPECT_EQ(loader.loads, 1);
    Tap(kOffButton);
    EXPECT_EQ(loader.loads, 1);
}

// The claim clicks on release, in the same frame as the loader's release: the canvas has
// handed the click to the claim before the loader looks, so the tap is the claim's and the
// screen stays for its animation; the next tap anywhere goes on, and the reward is paid once.
TEST_F(FinishScreens, ATapOnAClaimThatClicksOnReleaseIsTheClaimsAndTheNextTapGoesOn) {
    StartLevel(1);
    ASSERT_FLOAT_EQ(Money(), 0);
    ClaimRewardOnClick& claim = Claim(false);
    const float reward = runtime.Scenes().FindFirst<Gameplay::LevelReward>()->Reward();
    ASSERT_GT(reward, 0);
    OnScreen<UI::GoNextLevelOnClick>("Screen", {400, 800}, {}, false);
    Tap(kOnButton);
    EXPECT_TRUE(claim.IsClaimed());
    EXPECT_EQ(Active(), "Level_1");
    Tap(kOffButton);
    Frames(60);
    EXPECT_EQ(Active(), "Level_2");
    EXPECT_FLOAT_EQ(Money(), reward);
}

TEST_F(FinishScreens, AClaimOnADisabledObjectDoesNotHoldTheLoaderBack) {
    StartLevel(1);
    ClaimRewardOnClick& claim = Claim(true);
    auto& loader = OnScreen<CountingLoader>("Screen", {400, 800}, {}, false);
    Press(kOnButton);
    ASSERT_TRUE(claim.IsClaimed());
    claim.SetEnabled(false);
    Release(kOnButton);
    EXPECT_EQ(loader.loads, 1) << "only an active claim takes the release";
}

TEST_F(FinishScreens, ClickLoadersOpenTheirLevel) {
    struct Case {
        const char* name;
        std::function<void(FinishScreens&)> place;
        const char* expected;
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases = {
        {"recent", [](FinishScreens& f) { f.OnScreen<UI::GoRecentLevelOnClick>("B", {100, 100}); }, "Level_3", {}},
        {"fixed", [](FinishScreens& f) {
             f.OnScreen<UI::LoadLevelOnClick>("B", {100, 100}, [](UI::LoadLevelOnClick& l) { l.levelNumber = 2; });
         }, "Level_2", {}},
        {"fixed 0", [](FinishScreens& f) { f.OnScreen<UI::LoadLevelOnClick>("B", {100, 100}); }, "Level_1",
         {"You tried to load level with number less than 1! I wll load level 1"}},
        {"next", [](FinishScreens& f) {
             f.OnScreen<UI::GoNextLevelOnClick>("B", {100, 100}, [](UI::GoNextLevelOnClick& l) { l._isButton = true; });
         }, "Level_3", {}},
        {"reload", [](FinishScreens& f) {
             f.OnScreen<UI::ReloadCurrentLevelOnClick>("B", {100, 100},
                                                      [](UI::ReloadCurrentLevelOnClick& l) { l._isButton = true; });
         }, "Level_2", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel(2);
        Utilities::CommonLazyFacade::_db()->LastSceneNumber.SetValue(3);
        c.place(*this);
        Engine::LogCapture log;
        Tap(kOnButton);
        EXPECT_EQ(Active(), c.expected);
        EXPECT_EQ(runtime.Scenes().Active().FindObject("B"), nullptr) << "a fresh scene";
        EXPECT_EQ(log.Errors(), c.errors);
    }
}

}  // namespace
}  // namespace VelkinTest
