// Components that react to game states: activity toggler, windows, switch-off, destroy-on-postgame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/tween/TweenService.h"
#include "tests/velkin/Fixture.h"
#include "velkin/Core/DestroyOnPostgame.h"
#include "velkin/Core/GameStateActivityToggler.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Core/SwitchOff.h"
#include "velkin/Core/Window.h"

using namespace Velkin::Core;

namespace VelkinTest {
namespace {

// A sixteenth is exact in binary floating point, so repeated steps add up without drift: eight of
// them are exactly 0.5 s. The delay checks below rely on this to land on the boundary.
constexpr float kStep = 1.0f / 16;

class StateReactive : public Fixture {
protected:
    // These references are initialised after the Fixture base, so the runtime and the scene
    // already exist.
    Engine::TweenService& tweens = runtime.AddService<Engine::TweenService>();
    GameStateMachine& machine = scene->CreateObject("Machine").AddComponent<GameStateMachine>();

    // Fields set before the creation hook binds the user, as a loaded scene would.
    template <class T>
    T& Add(Engine::SceneObject& object, const std::function<void(T&)>& configure) {
        object.SetActive(false);
        T& component = object.AddComponent<T>();
        configure(component);
        // The object ends up active whatever it was before the call, so Add cannot be used to
        // prepare an object that should stay hidden.
        object.SetActive(true);
        return component;
    }
    // Rounds to the nearest whole number of steps: 0.4375 s is 7 steps and 1.9375 s is 31.
    void Seconds(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) runtime.Step(kStep);
    }
};

TEST_F(StateReactive, ATogglerSwitchesOnTheTweenLibrarysNextUpdateAndWindowsAfterTheirDelay) {
    Engine::SceneObject& plain = scene->CreateObject("Plain");
    Engine::SceneObject& window = scene->CreateObject("Window");
    // Half a second is 8 steps, counted from the push of the win.
    window.AddComponent<Velkin::Window>()._openDelay = 0.5f;
    Engine::SceneObject& shownOnRun = scene->CreateObject("Hud");
    shownOnRun.SetActive(false);
    Add<Velkin::GameStateActivityToggler>(scene->CreateObject("Hider"), [&](Velkin::GameStateActivityToggler& t) {
        t._toggleToActive = false;
        t._onWin = {Engine::Ref<Engine::SceneObject>(&plain), Engine::Ref<Engine::SceneObject>(&window)};
    });
    Add<Velkin::GameStateActivityToggler>(scene->CreateObject("Shower"), [&](Velkin::GameStateActivityToggler& t) {
        // The second reference points at nothing; it must not keep the first from being switched
        // on.
        t._onRunning = {Engine::Ref<Engine::SceneObject>(&shownOnRun), Engine::Ref<Engine::SceneObject>()};
    });

    machine.Push<RunningState>();
    EXPECT_FALSE(shownOnRun.ActiveSelf());
    runtime.Step(kStep);
    EXPECT_TRUE(shownOnRun.ActiveSelf()) << "an empty entry is tolerated";

    // Starts false, so the check after the push also proves that the callback ran.
    bool plainDuringCallback = false;
    machine.On<WinState>([&] { plainDuringCallback = plain.ActiveSelf(); });
    machine.Push<WinState>();
    EXPECT_TRUE(plainDuringCallback);
    EXPECT_TRUE(plain.ActiveSelf()) << "not within the push";
    runtime.Step(kStep);
    EXPECT_FALSE(plain.ActiveSelf());
    EXPECT_TRUE(window.ActiveSelf());
    // With the step above this makes 1 + 7 = 8 steps, exactly the 0.5 s delay.
    Seconds(0.4375f);
    EXPECT_FALSE(window.ActiveSelf());
}

TEST_F(StateReactive, SwitchOffActsOnItsMomentOnlyAndGameFinishCoversBothOutcomes) {
    using Moment = Velkin::SwitchOff::GameState;
    struct Case {
        Moment on;
        bool win;
        bool offAfterRun;
        bool offAfterEnd;
    };
    // Each outcome is paired with both a matching and a non-matching moment, and GameFinish
    // appears with a win and with a loss. The Running row stays off after the end because nothing
    // switches the object on again.
    const Case cases[] = {
        {Moment::Running, true, true, true},     {Moment::Win, true, false, true},
        {Moment::Win, false, false, false},      {Moment::Lose, false, false, true},
        {Moment::GameFinish, true, false, true}, {Moment::GameFinish, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Engine::kEnumNames<Moment>[static_cast<int>(c.on)]) + (c.win ? " win" : " lose"));
        // Every case gets a fresh scene with a machine of its own. The fixture's scene and machine
        // belong to the scene replaced here, so the loop must not use them. The machine comes
        // before the switch, which binds as Add activates it.
        Engine::SceneObject& level = runtime.Scenes().ReplaceWithEmpty("Level").CreateObject("Machine");
        GameStateMachine& m = level.AddComponent<GameStateMachine>();
        Engine::SceneObject& object = runtime.Scenes().Active().CreateObject("Switch");
        Add<Velkin::SwitchOff>(object, [&](Velkin::SwitchOff& s) { s._on = c.on; });
        m.Push<RunningState>();
        EXPECT_EQ(!object.ActiveSelf(), c.offAfterRun);
        if (c.win)
            m.Push<WinState>();
        else
            m.Push<LoseState>();
        EXPECT_EQ(!object.ActiveSelf(), c.offAfterEnd) << "at once, within the push";
    }
}

TEST_F(StateReactive, DestroyOnPostgameRemovesItsObjectOnceAfterTheEndOfPlay) {
    Engine::SceneObject& object = scene->CreateObject("Debris");
    Add<Velkin::DestroyOnPostgame>(object, [](Velkin::DestroyOnPostgame& d) { d._delay = 2; });
    // The reference can still be asked after the object is gone, when the plain C++ reference
    // would dangle.
    const Engine::Ref<Engine::SceneObject> ref(&object);
    machine.Push<RunningState>();
    Seconds(1.0f);
    machine.Push<WinState>();
    // Capturing starts after the accepted pushes, so the one error counted is that of the refused
    // state.
    Engine::LogCapture log;
    machine.Push<LoseState>();  // refused: no second removal
    EXPECT_EQ(log.Errors().size(), 1u);
    // 31 steps after the win, one short of the 2 s delay. The next 0.125 s brings the total to
    // 2.0625 s, and the second spent running does not count.
    Seconds(1.9375f);
    EXPECT_FALSE(ref.IsEmpty());
    Seconds(0.125f);
    EXPECT_TRUE(ref.IsEmpty());

    Engine::SceneObject& other = scene->CreateObject("OnLoss");
    Add<Velkin::DestroyOnPostgame>(other, [](Velkin::DestroyOnPostgame& d) { d._delay = 0; });
    Engine::SceneObject& level = runtime.Scenes().ReplaceWithEmpty("Level").CreateObject("Machine");
    GameStateMachine& m = level.AddComponent<GameStateMachine>();
    Engine::SceneObject& lost = runtime.Scenes().Active().CreateObject("Lost");
    // Nothing is configured, so the delay keeps its default, and one step after the loss is
    // enough.
    Add<Velkin::DestroyOnPostgame>(lost, [](Velkin::DestroyOnPostgame&) {});
    const Engine::Ref<Engine::SceneObject> lostRef(&lost);
    m.Push<LoseState>();
    runtime.Step(kStep);
    EXPECT_TRUE(lostRef.IsEmpty());
}

}  // namespace
}  // namespace VelkinTest
