// Screen helpers: the finish windows switcher, the tutorial, confetti, canvas children, safe zone.
#include <gmock/gmock.h>

#include "engine/core/Log.h"
#include "tests/velkin/UI/ScreensFixture.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Pools/PoolHub.h"
#include "velkin/Pools/PoolMember.h"
#include "velkin/Pools/PoolType.h"
#include "velkin/UI/CanvasChild.h"
#include "velkin/UI/FastConfettiMaker.h"
#include "velkin/UI/GameFinishWindowsSwitcher.h"
#include "velkin/UI/SafeAreaTopInset.h"
#include "velkin/UI/SafeZoneOffsetY.h"
#include "velkin/UI/Tutorial.h"

using namespace Velkin;
using ::testing::ElementsAre;

namespace {

class ScreenHelpers : public ScreensTest::Fixture {
protected:
    Core::GameStateMachine& Machine() { return *Utilities::LazySugar::FindLazy<Core::GameStateMachine>(); }

    // A switcher between a win and a lose window, both shown as a screen would leave them.
    UI::GameFinishWindowsSwitcher& Switcher() {
        // Both windows are active when created, so finding them shut later proves that the
        // switcher closed them.
        win = &Element("Win", Canvas(), {0.5f, 0.5f});
        lose = &Element("Lose", Canvas(), {0.5f, 0.5f});
        Engine::SceneObject& object = scene->CreateObject("Switcher");
        // The object stays inactive while the windows are assigned, because the switcher shuts
        // them and subscribes to the states when it is enabled.
        object.SetActive(false);
        auto& switcher = object.AddComponent<UI::GameFinishWindowsSwitcher>();
        switcher._winWindow = win;
        switcher._loseWindow = lose;
        object.SetActive(true);
        return switcher;
    }

    Engine::SceneObject* win = nullptr;
    Engine::SceneObject* lose = nullptr;
};

TEST_F(ScreenHelpers, TheWinWindowOpensOneSecondAfterTheWinAndTheLoseWindowStaysShut) {
    Machine().Push<Core::RunningState>();
    Switcher();
    EXPECT_FALSE(win->ActiveSelf()) << "both shut while the level runs";
    EXPECT_FALSE(lose->ActiveSelf());
    Frames(10);
    Machine().Push<Core::WinState>();
    // 0.95 s is 57 frames, just short of the one-second delay; the next 0.1 s adds 6 and ends at
    // 1.05 s, just past it.
    Seconds(0.95f);
    EXPECT_FALSE(win->ActiveSelf());
    Seconds(0.1f);
    EXPECT_TRUE(win->ActiveSelf());
    EXPECT_FALSE(lose->ActiveSelf());
}

TEST_F(ScreenHelpers, TheLoseWindowFollowsItsOwnDelayFromTheSettings) {
    // The settings must be in place before the switcher is made and the state is pushed, so that
    // the delay of 0.5 s is the one in use. The checks at 0.45 s and 0.55 s bracket it.
    UseContent({{"resources/UISettings.json", R"({"type": "UISettings", "loseWindowOpenDelay": 0.5})"}});
    Machine().Push<Core::RunningState>();
    Switcher();
    Machine().Push<Core::LoseState>();
    Seconds(0.45f);
    EXPECT_FALSE(lose->ActiveSelf());
    Seconds(0.1f);
    EXPECT_TRUE(lose->ActiveSelf());
    EXPECT_FALSE(win->ActiveSelf());
}

TEST_F(ScreenHelpers, EachEnablingSubscribesAgainSoTheWindowIsOpenedTwice) {
    Machine().Push<Core::RunningState>();
    UI::GameFinishWindowsSwitcher& switcher = Switcher();
    // Switching off does not remove the first subscription, so switching on adds a second one and
    // a single win schedules two openings. The second opening finds the window already open and
    // changes nothing visible.
    switcher.GetSceneObject().SetActive(false);
    switcher.GetSceneObject().SetActive(true);
    int opened = 0;
    // This counter shows that the win state itself was announced once, so the two tweens come from
    // two subscriptions and not from two wins.
    Machine().On<Core::WinState>([&] { ++opened; });
    Machine().Push<Core::WinState>();
    EXPECT_EQ(Engine::TweenService::Require().ActiveCount(), 2) << "two scheduled openings";
    Seconds(1.1f);
    EXPECT_TRUE(win->ActiveSelf());
    EXPECT_EQ(opened, 1);
}

TEST_F(ScreenHelpers, AbsentWindowsAreSkipped) {
    Machine().Push<Core::RunningState>();
    Engine::LogCapture log;
    scene->CreateObject("Switcher").AddComponent<UI::GameFinishWindowsSwitcher>();
    Machine().Push<Core::WinState>();
    // The wait runs past the one-second delay, so an opening scheduled for a missing window would
    // have had time to log its error.
    Seconds(1.1f);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ScreenHelpers, TheTutorialStartsTheRunOnTheFirstTouchAndGoes) {
    Engine::SceneObject& overlay = Element("Tutorial", Canvas(), {0.5f, 0.5f});
    overlay.AddComponent<UI::Tutorial>();
    // The overlay destroys itself, so its end is read through a Ref; the plain reference must not
    // be used after that.
    const Engine::Ref<Engine::SceneObject> ref(overlay);
    Frames(30);
    EXPECT_TRUE(Machine().IsEmpty()) << "nothing runs before the touch";
    // Input is queued by absolute frame number, so the tap is set for the frame that the next
    // Frames(1) runs.
    Input().QueueTap(runtime.GetTime().FrameCount() + 1, {100, 100});
    Frames(1);
    EXPECT_THAT(Machine().PushedStatesNames(), ElementsAre("RunningState"));
    Frames(1);
    EXPECT_TRUE(ref.IsEmpty());
    EXPECT_THAT(Machine().PushedStatesNames(), ElementsAre("RunningState")) << "one start only";
}

TEST_F(ScreenHelpers, AFingerHeldFromThePreviousScreenStartsTheRunInTheFirstFrame) {
    // The press is queued for frame 1, the first the tutorial lives through, and no release
    // follows. The run must therefore start from a pointer that is already down, without waiting
    // for a new touch.
    Input().Queue(1, {Engine::InputEvent::Type::PointerDown, Engine::Key::Unknown, {10, 10}});
    Engine::SceneObject& overlay = scene->CreateObject("Tutorial");
    overlay.AddComponent<UI::Tutorial>();
    Frames(1);
    EXPECT_THAT(Machine().PushedStatesNames(), ElementsAre("RunningState"));
}

// A fast click or a touchpad tap: down and up arrive between the same two frames.
TEST_F(ScreenHelpers, AClickPressedAndReleasedWithinOneFrameStartsTheRun) {
    scene->CreateObject("Tutorial").AddComponent<UI::Tutorial>();
    Frames(3);
    // Three frames have run, so both events fall in frame 4. By the end of that frame the pointer
    // is up again, and a check of the held state alone would miss the click.
    Input().Queue(4, {Engine::InputEvent::Type::PointerDown, Engine::Key::Unknown, {40, 50}});
    Input().Queue(4, {Engine::InputEvent::Type::PointerUp, Engine::Key::Unknown, {40, 50}});
    Frames(1);
    EXPECT_THAT(Machine().PushedStatesNames(), ElementsAre("RunningState"));
}

TEST_F(ScreenHelpers, ALevelThatEndsUnderTheTutorialTakesTheTutorialAway) {
    // This bool hides the fixture's window pointer of the same name inside the loop.
    for (bool win : {false, true}) {
        SCOPED_TRACE(win);
        // Each pass starts in an empty scene, and the fixture's scene pointer must be moved to it
        // before objects are created. The overlay is made without Canvas(), whose cached object
        // belongs to the scene it was built in.
        scene = &runtime.Scenes().ReplaceWithEmpty("Test");
        Engine::SceneObject& overlay = scene->CreateObject("Tutorial");
        overlay.AddComponent<UI::Tutorial>();
        const Engine::Ref<Engine::SceneObject> ref(overlay);
        Frames(2);
        if (win) Machine().Push<Core::WinState>();
        else Machine().Push<Core::LoseState>();
        Frames(1);
        EXPECT_TRUE(ref.IsEmpty());
    }
}

TEST_F(ScreenHelpers, AHeldKeyStartsTheRunToo) {
    scene->CreateObject("Tutorial").AddComponent<UI::Tutorial>();
    // Not space: that is the debug shortcut for a win.
    Input().Queue(5, {Engine::InputEvent::Type::KeyDown, Engine::Key::Enter});
    // The key comes down in frame 5, so four frames pass with nothing pushed and the fifth starts
    // the run.
    Frames(4);
    EXPECT_TRUE(Machine().IsEmpty());
    Frames(1);
    EXPECT_THAT(Machine().PushedStatesNames(), ElementsAre("RunningState"));
}

TEST_F(ScreenHelpers, SafeZoneOffsetMovesUpOnlyWhenTheSafeAreaIsShorterThanTheScreen) {
    struct Case {
        float topInset;
        float expectedY;
    };
    // Without an inset the safe area is as tall as the screen and y stays 10. A top inset of 90
    // leaves 1830 of 1920 and y becomes 90, not 10 + 90 = 100, so the inset is not simply added.
    for (const Case c : {Case{0, 10}, Case{90, 90}}) {
        ui->SetSafeAreaInsets({0, 0, c.topInset, 0});
        Engine::SceneObject& object = scene->CreateObject("Offset");
        object.GetTransform().SetPosition({1, 10, 2});
        object.AddComponent<SafeZoneOffsetY>();
        Frames(1);
        EXPECT_FLOAT_EQ(object.GetTransform().Position().y, c.expectedY) << c.topInset;
        EXPECT_FLOAT_EQ(object.GetTransform().Position().x, 1);
        Engine::DestroyImmediate(object);
    }
}

// The top row leaves the cut-out by exactly its pixels, whatever the canvas's scale: on a
// half-size screen 80 pixels are 160 canvas units. The bottom inset is not its business.
TEST_F(ScreenHelpers, SafeAreaTopInsetMovesATopRowDownByTheTopInsetInScreenPixels) {
    struct Case {
        glm::vec2 screen;
        Engine::SafeAreaInsets insets;
        float pixelsDown;
    };
    for (const Case c : {Case{{1080, 1920}, {}, 0}, Case{{1080, 1920}, {.top = 80}, 80},
                         Case{{540, 960}, {.top = 80, .bottom = 40}, 80}, Case{{540, 960}, {.bottom = 40}, 0}}) {
        runtime.SetScreenSize(c.screen);
        ui->SetSafeAreaInsets(c.insets);
        Engine::SceneObject& row = Element("Top Row", Canvas(), {0.5f, 1.0f});
        row.GetComponent<Engine::RectTransform>()->SetAnchoredPosition({0, -60});
        ui->Layout();
        const float before = row.GetComponent<Engine::RectTransform>()->LaidOutRect().min.y;
        row.AddComponent<UI::SafeAreaTopInset>();
        Frames(1);
        ui->Layout();
        EXPECT_FLOAT_EQ(before - row.GetComponent<Engine::RectTransform>()->LaidOutRect().min.y, c.pixelsDown)
            << c.screen.x << " wide, top " << c.insets.top;
        Engine::DestroyImmediate(row);
    }
}

TEST_F(ScreenHelpers, CanvasChildMovesUnderTheFirstCanvasAtStart) {
    Canvas();
    Engine::SceneObject& prompt = scene->CreateObject("Prompt");
    prompt.AddComponent<UI::CanvasChild>();
    // The move waits for the first frame; adding the component alone leaves the object at the
    // root.
    EXPECT_EQ(prompt.GetTransform().Parent(), nullptr);
    Frames(1);
    EXPECT_EQ(prompt.GetTransform().Parent(), &Canvas().GetTransform());
}

TEST_F(ScreenHelpers, ConfettiBurstsEveryDelayUntilItFindsItselfDisabled) {
    // The template lives in a scene of its own, outside the runtime's scenes, so the search in
    // bursts() does not count it.
    Engine::Scene templates("Templates");
    Engine::SceneObject& effect = templates.CreateObject("Confetti");
    effect.AddComponent<PoolMember>();
    PoolType kind;
    kind.poolName = "Confetti";
    kind.prefab = Engine::Ref<PoolMember>(effect.GetComponent<PoolMember>());
    // Far longer than the few seconds tested, so no burst returns to the pool and the count can
    // only grow.
    kind.lifetime = 100;

    Engine::SceneObject& maker = scene->CreateObject("Maker");
    maker.GetTransform().SetPosition({0, 5, 0});
    maker.SetActive(false);
    auto& confetti = maker.AddComponent<FastConfettiMaker>();
    confetti.vfx = &kind;
    confetti._spawnDelay = 0.5f;
    confetti._spawnRange = 1;
    maker.SetActive(true);

    // Every burst stays out (long lifetime), placed within the box around the maker.
    auto bursts = [&] {
        int n = 0;
        for (PoolMember* member : runtime.Scenes().FindAll<PoolMember>()) {
            const glm::vec3 p = member->GetTransform().Position();
            EXPECT_LE(std::abs(p.x), 1.0f);
            EXPECT_LE(std::abs(p.y - 5), 1.0f);
            ++n;
        }
        return n;
    };
    Frames(1);
    EXPECT_EQ(bursts(), 1) << "the first burst at start";
    // Bursts fall at the start, at 0.5 s and at 1.0 s, which makes 3 by 1.05 s.
    Seconds(1.05f);
    EXPECT_EQ(bursts(), 3) << "one more every half second";
    confetti.SetEnabled(false);
    // A full second covers the next due burst at 1.5 s, where the maker finds itself disabled and
    // ends its loop. Enabling it afterwards does not start the loop again.
    Seconds(1);
    EXPECT_EQ(bursts(), 3);
    confetti.SetEnabled(true);
    Seconds(1);
    EXPECT_EQ(bursts(), 3) << "ended for good";
}

}  // namespace
