// The game around the levels: pausing and resuming, the player's switches, the boot
// scene's choice between its menu and play, and the level select's locks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Input.h"
#include "engine/services/Haptics.h"
#include "engine/services/LaunchSettings.h"
#include "engine/storage/Stores.h"
#include "tests/velkin/Fixture.h"
#include "velkin/Core/GameState.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Gameplay/GameOptions.h"
#include "velkin/Gameplay/HomeScreen.h"
#include "velkin/Gameplay/LevelSelect.h"
#include "velkin/Gameplay/PauseController.h"
#include "velkin/UI/DButton.h"
#include "velkin/UI/LoadLevelOnClick.h"

namespace {

using Velkin::Core::GameStateMachine;
using Velkin::Core::PauseState;
using Velkin::Core::RunningState;
using Velkin::Core::WinState;
using Velkin::Gameplay::GameOption;
using Velkin::Gameplay::GameOptions;
using Velkin::Gameplay::PauseController;

class Menus : public VelkinTest::Fixture {
protected:
    Menus() { runtime.AddService<Engine::AudioService>(runtime, Engine::AudioOutput::Silent); }
    Engine::AudioService& Audio() { return runtime.GetService<Engine::AudioService>(); }
    Engine::Time& Time() { return runtime.GetTime(); }
    void PressEscapeOn(long frame) {
        Input().Queue(frame, {Engine::InputEvent::Type::KeyDown, Engine::Key::Escape});
        Input().Queue(frame + 1, {Engine::InputEvent::Type::KeyUp, Engine::Key::Escape});
    }
};

class Pausing : public Menus {
protected:
    GameStateMachine& machine = scene->CreateObject("Machine").AddComponent<GameStateMachine>();
    Engine::SceneObject& window = [this]() -> Engine::SceneObject& {
        Engine::SceneObject& w = scene->CreateObject("Pause Window");
        w.SetActive(false);
        return w;
    }();
    PauseController& pause = [this]() -> PauseController& {
        auto& p = scene->CreateObject("Pause").AddComponent<PauseController>();
        p._window = Engine::Ref<Engine::SceneObject>(&window);
        return p;
    }();
};

TEST_F(Pausing, APauseStopsGameTimeAndAResumeGoesOnAtTheSpeedItFound) {
    machine.Push<RunningState>();
    Time().SetTimeScale(0.25f);  // slow motion under way
    Frames(2);
    const float gameTime = Time().GameTime();

    pause.Pause();
    EXPECT_TRUE(pause.IsPaused());
    EXPECT_TRUE(window.ActiveSelf());
    EXPECT_EQ(Time().TimeScale(), 0.0f);
    Frames(30);
    EXPECT_EQ(Time().GameTime(), gameTime) << "no game time passes while paused";

    pause.Resume();
    EXPECT_FALSE(pause.IsPaused());
    EXPECT_FALSE(window.ActiveSelf());
    EXPECT_EQ(Time().TimeScale(), 0.25f);
    EXPECT_EQ(machine.Last()->Type(), typeid(RunningState));
}

TEST_F(Pausing, EscapeTogglesAndOnlyARunningLevelPauses) {
    pause.Pause();  // nothing pushed yet: the tutorial still waits
    EXPECT_FALSE(pause.IsPaused());
    machine.Push<RunningState>();
    PressEscapeOn(2);
    Frames(2);
    EXPECT_TRUE(pause.IsPaused());
    PressEscapeOn(5);
    Frames(4);
    EXPECT_FALSE(pause.IsPaused());

    machine.Push<WinState>();
    pause.Pause();
    EXPECT_FALSE(pause.IsPaused()) << "a finished level does not pause";
    EXPECT_EQ(machine.Last()->Type(), typeid(WinState));
}

TEST_F(Pausing, SoundsHoldWhereTheyStoppedAndTheMusicDucks) {
    GameOptions::Set(GameOption::Music, true);
    const auto coin = Engine::AudioClip::Generated("coin");
    const auto peak = [&] {
        std::vector<float> mix(512);
        Audio().RenderMix(mix);
        float loudest = 0;
        for (const float sample : mix) loudest = std::max(loudest, std::abs(sample));
        return loudest;
    };
    machine.Push<RunningState>();
    const Engine::VoiceId voice = Audio().Play(*coin);
    Frames(1);
    pause.Pause();
    EXPECT_FLOAT_EQ(Audio().GroupVolume(Engine::AudioGroup::Music), pause._musicWhilePaused);
    Frames(300);  // five seconds, far longer than the clip
    EXPECT_TRUE(Audio().IsPlaying(voice)) << "held, not ended";
    EXPECT_EQ(peak(), 0.0f);
    const Engine::VoiceId click = Audio().Play(*coin);  // a button on the pause window
    EXPECT_GT(peak(), 0.0f);
    Audio().Stop(click);

    GameOptions::Set(GameOption::Music, false);  // switched off on the pause window
    pause.Resume();
    EXPECT_EQ(Audio().GroupVolume(Engine::AudioGroup::Music), 0.0f);
    EXPECT_TRUE(Audio().IsPlaying(voice));
    EXPECT_GT(peak(), 0.0f) << "the coin goes on from where it stopped";
    Frames(static_cast<int>(coin->Length() * 60) + 2);
    EXPECT_FALSE(Audio().IsPlaying(voice));
}

TEST_F(Pausing, LeavingOrQuittingWhilePausedFreezesNothingAndLosesNothing) {
    machine.Push<RunningState>();
    pause.Pause();
    runtime.Scenes().ReplaceWithEmpty("Next");
    EXPECT_EQ(Time().TimeScale(), 1.0f) << "the next scene runs at full speed";

    Engine::Scene& next = runtime.Scenes().Active();
    auto& nextMachine = next.CreateObject("Machine").AddComponent<GameStateMachine>();
    auto& db = next.CreateObject("Record").AddComponent<Velkin::Databases::GameProgressionDatabase>();
    auto& nextPause = next.CreateObject("Pause").AddComponent<PauseController>();
    nextMachine.Push<RunningState>();
    db.Money.Value();  // read first, as the HUD's label does
    db.Money.SetValue(42);
    nextPause.Pause();
    runtime.Quit();  // the window closed while paused
    EXPECT_EQ(runtime.GetService<Engine::Stores>().Preferences().LoadInt("Money", -1), 42);
}

TEST_F(Menus, SwitchesAreStoredAndActAtOnce) {
    auto& haptics = runtime.AddService<Engine::LocalHaptics>(Time());
    for (const GameOption option : {GameOption::Music, GameOption::Sound, GameOption::Haptics})
        EXPECT_TRUE(GameOptions::IsOn(option)) << "on until the player says otherwise";

    GameOptions::Set(GameOption::Sound, false);
    GameOptions::Set(GameOption::Haptics, false);
    EXPECT_EQ(runtime.GetService<Engine::Stores>().Preferences().LoadInt("SoundOn", -1), 0);
    EXPECT_EQ(Audio().GroupVolume(Engine::AudioGroup::Sound), 0.0f);
    EXPECT_EQ(Audio().GroupVolume(Engine::AudioGroup::Music), 1.0f);
    haptics.Pulse(Engine::HapticPreset::Light);
    EXPECT_TRUE(haptics.Pulses().empty());

    // A fresh start applies what is stored.
    Audio().SetGroupVolume(Engine::AudioGroup::Sound, 1);
    haptics.SetEnabled(true);
    scene->CreateObject("Choices").AddComponent<Velkin::Gameplay::ApplyGameOptions>();
    EXPECT_EQ(Audio().GroupVolume(Engine::AudioGroup::Sound), 0.0f);
    EXPECT_FALSE(haptics.IsEnabled());
}

TEST_F(Menus, TheBootSceneShowsItsMenuUnlessTheRunGoesStraightIntoPlay) {
    for (const bool straight : {false, true}) {
        SCOPED_TRACE(straight);
        Engine::Scene& boot = runtime.Scenes().ReplaceWithEmpty(straight ? "Straight" : "Menu");
        if (straight) runtime.AddService<Engine::LaunchSettings>(Engine::LaunchSettings::Flags{.skipMenus = true});
        Engine::SceneObject& menu = boot.CreateObject("Menu");
        Engine::SceneObject& in = boot.CreateObject("Straight In");
        in.SetActive(false);
        // Its fields are set before it is created, as content sets them.
        Engine::SceneObject& holder = boot.CreateObject("Home");
        holder.SetActive(false);
        auto& home = holder.AddComponent<Velkin::Gameplay::HomeScreen>();
        home._menu = {Engine::Ref<Engine::SceneObject>(&menu)};
        home._straightIn = Engine::Ref<Engine::SceneObject>(&in);
        holder.SetActive(true);
        EXPECT_EQ(menu.ActiveSelf(), !straight);
        EXPECT_EQ(in.ActiveSelf(), straight);
    }
}

TEST_F(Menus, ALevelCardOpensOnlyOnceTheLevelBeforeIsPassed) {
    auto& db = scene->CreateObject("Record").AddComponent<Velkin::Databases::GameProgressionDatabase>();
    struct Case {
        int level, passed;
        bool open;
    };
    for (const Case c : {Case{1, 0, true}, Case{2, 0, false}, Case{2, 1, true}, Case{5, 3, false}, Case{3, 7, true}}) {
        db.PassedLevels.SetValue(c.passed);
        Engine::SceneObject& card = scene->CreateObject("Card");
        auto& button = card.AddComponent<Velkin::UI::DButton>();
        card.AddComponent<Velkin::UI::LoadLevelOnClick>().levelNumber = c.level;
        card.AddComponent<Velkin::Gameplay::LevelCardLock>();
        Frames(1);
        EXPECT_EQ(button.IsInteractive(), c.open) << "level " << c.level << " after " << c.passed;
    }
}

}  // namespace
