/*
 * Checks the line that ends a level: the level numbers on its banners, who may trigger the win,
 * and when its celebration plays. The fixture builds a trigger box with a hidden object and two
 * script-driven animations, and the tests drop characters into it and step time. Crossing shows
 * the hidden object at once, while the animations follow after a delay counted in game time. The
 * win state and the celebration are checked separately, since a rider who has already lost still
 * gets the second without the first.
 */
#include <gmock/gmock.h>

#include <string>

#include "tests/velkin/Gameplay/StreetFixture.h"
#include "velkin/Animations/MovementAnimation.h"
#include "velkin/Animations/RotateAnimation.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Gameplay/Finish.h"
#include "velkin/Gameplay/Paper.h"
#include "velkin/Gameplay/Player.h"
#include "velkin/Utilities/LazySugar.h"

using Velkin::Finish;
using Velkin::Animations::AnimationPlayMode;
using Velkin::Animations::DAnimation;
using Velkin::Core::GameStateMachine;
using Velkin::Core::LoseState;
using Velkin::Core::WinState;

namespace {

class FinishLine : public StreetTest::Fixture {
protected:
    // The line across the road at z 10, with its banners, the object it shows on a win and
    // two celebration animations that wait to be played.
    Finish& Line(float animationDelay = 0.5f) {
        Database();
        Engine::SceneObject& line = scene->CreateObject("Finish");
        line.GetTransform().SetPosition({0, 0, 10});
        auto& box = line.AddComponent<Engine::BoxCollider>();
        // Around z 10 the box reaches 6 to each side, 2 up and down and 0.5 along the road, so
        // characters dropped at x -2 to 2 and y -1 start inside it.
        box.SetSize({12, 4, 1});
        box.SetTrigger(true);
        // The two components have different types, so the casts give the list one element type.
        // With PlayByScript the animations do not start on their own, which lets Plays count only
        // what the finish starts.
        for (DAnimation* animation : {static_cast<DAnimation*>(&line.AddComponent<Velkin::Animations::MovementAnimation>()),
                                      static_cast<DAnimation*>(&line.AddComponent<Velkin::Animations::RotateAnimation>())})
            animation->_playMode = AnimationPlayMode::PlayByScript;
        Engine::SceneObject& confetti = scene->CreateObject("Confetti", &line.GetTransform());
        // Hidden from the start, so that its being active later can only come from the finish.
        confetti.SetActive(false);
        auto& finish = line.AddComponent<Finish>();
        finish._activateOnWin = Engine::Ref<Engine::SceneObject>(&confetti);
        finish._currentLevelTxt = Label("Current banner", line);
        finish._nextLevelTxt = Label("Next banner", line);
        finish._animationDelay = animationDelay;
        return finish;
    }
    Engine::Ref<Engine::CanvasText> Label(const std::string& name, Engine::SceneObject& parent) {
        return Engine::Ref<Engine::CanvasText>(
            &scene->CreateObject(name, &parent.GetTransform()).AddComponent<Engine::CanvasText>());
    }
    GameStateMachine& Machine() { return *Velkin::Utilities::LazySugar::FindLazy<GameStateMachine>(); }
    // Sums over all animations on the line, so one play of each of the two gives 2.
    static int Plays(const Finish& finish) {
        int plays = 0;
        for (DAnimation* animation : finish.GetSceneObject().GetComponents<DAnimation>()) plays += animation->Plays();
        return plays;
    }
    static bool Shown(const Finish& finish) { return finish._activateOnWin->ActiveSelf(); }
};

TEST_F(FinishLine, BannersNameTheLevelBeingPlayedAndTheNextOne) {
    // The banners count from one while passed levels count from zero: with 9 passed, the current
    // level is 10 and the next is 11.
    struct Case {
        int passed;
        const char* current;
        const char* next;
    } const cases[] = {{0, "LEVEL 1", "LEVEL 2"}, {9, "LEVEL 10", "LEVEL 11"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passed);
        // A new scene for each row keeps the previous finish line from answering as well. The
        // passed count is set before the line is built, so the banners see it on their first
        // frame.
        scene = &runtime.Scenes().ReplaceWithEmpty("Street");
        SetPassedLevels(c.passed);
        Finish& finish = Line();
        Frames(1);
        EXPECT_EQ(finish._currentLevelTxt->Text(), c.current);
        EXPECT_EQ(finish._nextLevelTxt->Text(), c.next);
    }
}

TEST_F(FinishLine, OnlyTheRiderWins) {
    Finish& finish = Line();
    // Characters hold still while alive (their bodies are kinematic), so all of them start on the line.
    Dropped<Velkin::Unit>("Resident", {-2, -1, 10});
    Dropped<Velkin::Paper>("Paper", {2, -1, 10});
    // Long enough for the trigger to notice the two bodies that started inside it; only then does
    // the absence of a win mean anything.
    Seconds(1.5f);
    EXPECT_FALSE(Machine().Was<WinState>());
    EXPECT_FALSE(Shown(finish));

    Dropped<Velkin::Player>("Rider", {0, -1, 10});
    Seconds(1);
    // The count, rather than Was, shows that a rider who stays on the line for a second wins once
    // and not on each frame.
    EXPECT_EQ(Machine().Count<WinState>(), 1);
    EXPECT_TRUE(Shown(finish));
}

TEST_F(FinishLine, TheCelebrationWaitsItsDelayInGameTimeEvenAfterALoss) {
    for (const bool lostFirst : {false, true}) {
        SCOPED_TRACE(lostFirst ? "after a loss" : "a clean run");
        scene = &runtime.Scenes().ReplaceWithEmpty("Street");
        Finish& finish = Line(0.5f);
        Frames(1);
        // The loss comes before the crossing, so the line has to celebrate without replacing it
        // with a win.
        if (lostFirst) Machine().Push<LoseState>();
        runtime.GetTime().SetTimeScale(0.5f);  // a slowed crossing stretches the wait
        Dropped<Velkin::Player>("Rider", {0, 0.5f, 10});
        // The frame limit keeps a line that never reacts from hanging the test; the assertion
        // after the loop then reports it.
        int frames = 0;
        while (!Shown(finish) && frames++ < 120) Frames(1);
        ASSERT_TRUE(Shown(finish));
        EXPECT_EQ(Machine().Was<WinState>(), !lostFirst);

        Seconds(0.9f);  // 0.45 s of game time
        EXPECT_EQ(Plays(finish), 0);
        // Together 1.1 real seconds at half speed make 0.55 of game time, just past the delay of
        // 0.5.
        Seconds(0.2f);
        EXPECT_EQ(Plays(finish), 2) << "every animation on the line";
        Frames(3);
        EXPECT_NE(finish.GetTransform().LocalScale(), glm::vec3(1)) << "the line is punched";
        // The runtime is shared by both passes, so the next one must not start slowed.
        runtime.GetTime().SetTimeScale(1);
    }
}

}  // namespace
