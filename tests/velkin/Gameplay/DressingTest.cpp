// The level's dressing: the entrance banner, win and lose effects, speed wind, the progress bar.
#include <gmock/gmock.h>

#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasImage.h"
#include "tests/velkin/Gameplay/StreetFixture.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Gameplay/Finish.h"
#include "velkin/Gameplay/LevelEffects.h"
#include "velkin/Gameplay/LevelEnter.h"
#include "velkin/Gameplay/Player.h"
#include "velkin/Gameplay/SpeedWindEffect.h"
#include "velkin/Gameplay/PlayerToFinishFillBar.h"
#include "velkin/Utilities/LazySugar.h"

using Velkin::Core::GameStateMachine;

namespace {

class Dressing : public StreetTest::Fixture {
protected:
    GameStateMachine& Machine() { return *Velkin::Utilities::LazySugar::FindLazy<GameStateMachine>(); }
    // Repoints `scene` as well, so that later CreateObject calls land in the new scene.
    void NewScene() { scene = &runtime.Scenes().ReplaceWithEmpty("Street"); }
};

TEST_F(Dressing, TheEntranceBannerNamesTheLevelBeingPlayed) {
    // The count holds levels already passed, so the banner shows one more: 0 gives "LEVEL 1" and 4
    // gives "LEVEL 5".
    for (const int passed : {0, 4}) {
        NewScene();
        SetPassedLevels(passed);
        Database();
        auto& banner = scene->CreateObject("Banner").AddComponent<LevelEnter>();
        banner._currentLevelTxt = Engine::Ref<Engine::CanvasText>(&banner.GetSceneObject().AddComponent<Engine::CanvasText>());
        Frames(1);
        EXPECT_EQ(banner._currentLevelTxt->Text(), "LEVEL " + std::to_string(passed + 1));
    }
}

TEST_F(Dressing, AWinShowsOnlyTheWinEffectAndALossOnlyTheLoseEffect) {
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        NewScene();
        Engine::SceneObject& winEffect = scene->CreateObject("Win effect");
        Engine::SceneObject& loseEffect = scene->CreateObject("Lose effect");
        // Both start hidden, so an effect found active later must have been switched on after this
        // point.
        winEffect.SetActive(false);
        loseEffect.SetActive(false);
        auto& effects = scene->CreateObject("Level effects").AddComponent<LevelEffects>();
        effects._winEffect = Engine::Ref<Engine::SceneObject>(&winEffect);
        effects._loseEffect = Engine::Ref<Engine::SceneObject>(&loseEffect);
        scene->CreateObject("Unset").AddComponent<LevelEffects>();  // nothing to show, nothing fails
        Frames(1);
        // Pausing and resuming must not count as an end of the level.
        Machine().Push<Velkin::Core::RunningState>();
        Machine().Push<Velkin::Core::PauseState>();
        Machine().Push<Velkin::Core::RunningState>();
        EXPECT_FALSE(winEffect.ActiveSelf() || loseEffect.ActiveSelf());
        if (win)
            Machine().Push<Velkin::Core::WinState>();
        else
            Machine().Push<Velkin::Core::LoseState>();
        EXPECT_EQ(winEffect.ActiveSelf(), win);
        EXPECT_EQ(loseEffect.ActiveSelf(), !win);
    }
}

TEST_F(Dressing, TheSpeedWindGoesWithTheEndOfTheLevel) {
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        NewScene();
        Engine::SceneObject& wind = scene->CreateObject("Speed wind");
        wind.AddComponent<Engine::ParticleSystem>();
        auto& effect = wind.AddComponent<Velkin::SpeedWindEffect>();
        // The removal is observed through this reference, which turns empty with the object;
        // `wind` and `effect` must not be used after that.
        const Engine::Ref<Engine::SceneObject> windRef(&wind);
        Frames(1);
        EXPECT_NE(effect.Particles(), nullptr);
        Machine().Push<Velkin::Core::RunningState>();
        Machine().Push<Velkin::Core::PauseState>();
        Frames(1);
        ASSERT_FALSE(windRef.IsEmpty()) << "a pause keeps it";
        Machine().Push<Velkin::Core::RunningState>();
        if (win)
            Machine().Push<Velkin::Core::WinState>();
        else
            Machine().Push<Velkin::Core::LoseState>();
        Frames(1);
        EXPECT_TRUE(windRef.IsEmpty());
    }
}

TEST_F(Dressing, TheProgressBarFillsWithTheRidersWayToTheFinishLine) {
    auto& image = scene->CreateObject("Fill").AddComponent<Engine::CanvasImage>();
    image.SetFillMethod(Engine::FillMethod::Horizontal);
    auto& bar = scene->CreateObject("Progress bar").AddComponent<Velkin::UI::PlayerToFinishFillBar>();
    bar._image = Engine::Ref<Engine::CanvasImage>(&image);
    Engine::SceneObject& rider = scene->CreateObject("Rider");
    rider.AddComponent<Velkin::Player>();
    Frames(1);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0) << "no finish line yet";

    // The finish part is laid out by the generator, after the bar has started.
    Database();
    Engine::SceneObject& finish = scene->CreateObject("Finish");
    finish.GetTransform().SetPosition({0, 0, 150});
    finish.AddComponent<Velkin::Finish>();
    struct Case {
        float riderZ;
        // The finish is at z 150, so 75 / 150 gives 0.5 and 120 / 150 gives 0.8. Past the line
        // (170) the fill stays at 1, and behind the start (-5) it stays at 0.
        float fill;
    } const cases[] = {{0, 0}, {75, 0.5f}, {120, 0.8f}, {150, 1}, {170, 1}, {-5, 0}};
    for (const Case& c : cases) {
        // The sideways and upward offsets must not change the fill, which is expected to follow z
        // alone.
        rider.GetTransform().SetPosition({0.5f, 1, c.riderZ});
        Frames(1);
        EXPECT_FLOAT_EQ(image.FillAmount(), c.fill) << "rider at z " << c.riderZ;
    }
}

}  // namespace
