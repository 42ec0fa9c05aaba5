// The rider: the player, its movement and the hand, through a run, a win and a loss.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "tests/velkin/Gameplay/RiderFixture.h"
#include "velkin/Core/GameState.h"
#include "velkin/Gameplay/Hand.h"
#include "velkin/Gameplay/SlowMotionController.h"

namespace VelkinTest {
namespace {

using Velkin::Core::LoseState;
using Velkin::Core::RunningState;
using Velkin::Core::WinState;

class RiderTest : public RiderFixture {};

TEST_F(RiderTest, StartsRidingWithTheHandInItsPoseAndTheEndingsPutAway) {
    Rider r = MakeRider();
    Frames(1);

    EXPECT_FALSE(r.bikeAnimator->Enabled());
    EXPECT_TRUE(r.bike->IsKinematic());
    EXPECT_FALSE(r.body->ActiveSelf());
    EXPECT_TRUE(r.hand->ActiveSelf());
    EXPECT_FALSE(r.loseCam->Enabled());
    EXPECT_FALSE(r.winCam->Enabled());
    EXPECT_EQ(r.hand->GetTransform().LocalPosition(), r.runPoint->LocalPosition());
    EXPECT_LT(std::abs(glm::dot(r.hand->GetTransform().LocalRotation(), r.runPoint->LocalRotation())) - 1, 1e-6f);
    ASSERT_EQ(r.player->RagdollRigids().size(), 2u) << "the limb is collected before the body is hidden";
    EXPECT_TRUE(r.limb->IsKinematic());
    EXPECT_FALSE(r.player->IsDead());
}

// An attack greys the game and holds its attacker low in front of the rider, where the
// throwing hand would hide it: the hand drops out of the way for as long as the grey lasts
// and comes back to its pose after. A crate's timed burst (no grey) leaves it where it is.
TEST_F(RiderTest, TheHandDropsWhileAnAttackGreysTheGameAndComesBackAfter) {
    auto& slowMotion = scene->CreateObject("SlowMotion").AddComponent<Velkin::Gameplay::SlowMotionController>();
    Rider r = MakeRider();
    r.hand->AddComponent<Engine::Animator>();
    auto& hand = r.hand->AddComponent<Velkin::Gameplay::Hand>();
    hand._attackDip = {0, -0.5f, -0.1f};
    Frames(2);
    const glm::vec3 pose = r.runPoint->LocalPosition();
    ASSERT_EQ(r.hand->GetTransform().LocalPosition(), pose);

    slowMotion.AddSlowMotion(0.6f);
    Frames(20);
    EXPECT_EQ(r.hand->GetTransform().LocalPosition(), pose) << "a burst without grey keeps the hand up";

    Engine::SceneObject& attacker = scene->CreateObject("Attacker");
    slowMotion.RequestUntimedSlowMotion(&attacker);
    Frames(60);  // real frames: the dip counts real time, not the slowed game's
    const glm::vec3 dropped = r.hand->GetTransform().LocalPosition() - pose;
    EXPECT_LT(glm::distance(dropped, hand._attackDip), 1e-3f);

    slowMotion.StopMySlowMotion(&attacker);
    Frames(60);
    EXPECT_LT(glm::distance(r.hand->GetTransform().LocalPosition(), pose), 1e-3f);
}

// The growth curve reaches 1.5 at ten seconds and stays there, so after that the rider
// covers _speed x 1.5 per second of game time along its own forward axis.
TEST_F(RiderTest, SpeedGrowsWithGameTimeAlongTheRidersOwnForward) {
    struct Case {
        float timeScale;
        float yaw;
        glm::vec3 forward;
    };
    for (const Case c : {Case{1, 0, {0, 0, 1}}, Case{0.25f, 90, {1, 0, 0}}}) {
        SCOPED_TRACE(c.timeScale);
        scene = &runtime.Scenes().ReplaceWithEmpty("Test");
        machine = &MakeMachine();
        runtime.GetTime().SetTimeScale(c.timeScale);
        Rider r = MakeRider({0, 0, 0}, c.yaw);
        r.movement->_speed = 4;
        r.movement->_speedGrow.range = {0, 10};
        r.movement->_speedGrow.curve = Engine::AnimationCurve::Linear(0, 1, 1, 1.5f);
        Frames(1);
        const float started = runtime.GetTime().GameTime();
        EXPECT_FLOAT_EQ(r.movement->_timeOfStart, started);

        while (runtime.GetTime().GameTime() - started < 10.5f) runtime.Step(0.05f);
        const glm::vec3 before = r.root->GetTransform().Position();
        const float realBefore = runtime.GetTime().UnscaledTime();
        for (int i = 0; i < 20; ++i) runtime.Step(0.05f);  // one real second
        const glm::vec3 moved = r.root->GetTransform().Position() - before;
        const float real = runtime.GetTime().UnscaledTime() - realBefore;

        EXPECT_NEAR(glm::length(moved) / real, 6 * c.timeScale, 1e-3f);
        EXPECT_NEAR(glm::dot(glm::normalize(moved), c.forward), 1, 1e-5f);
    }
}

// Under the tutorial nothing has started: the rider stands, however long the player
// waits, and the speed grows from the moment the run begins, not from the scene's start.
TEST_F(RiderTest, TheRiderWaitsForTheRunAndItsSpeedGrowsFromTheRunsStart) {
    scene = &runtime.Scenes().ReplaceWithEmpty("Test");
    machine = &MakeMachine(false);
    Rider r = MakeRider();
    r.movement->_speed = 4;
    r.movement->_speedGrow.range = {0, 10};
    r.movement->_speedGrow.curve = Engine::AnimationCurve::Linear(0, 1, 1, 1.5f);
    for (int i = 0; i < 300; ++i) runtime.Step(0.05f);  // 15 s of waiting
    EXPECT_EQ(r.root->GetTransform().Position(), glm::vec3(0));
    EXPECT_FALSE(r.movement->IsRiding());

    machine->Push<RunningState>();
    const float started = runtime.GetTime().GameTime();
    EXPECT_TRUE(r.movement->IsRiding());
    EXPECT_FLOAT_EQ(r.movement->_timeOfStart, started);
    runtime.Step(0.05f);
    const float firstStep = r.root->GetTransform().Position().z;
    EXPECT_NEAR(firstStep, 4 * 0.05f, 0.01f) << "the growth clock starts at the run, so the first speed is the base one";

    // A second run state (after a pause) does not restart the clock.
    for (int i = 0; i < 40; ++i) runtime.Step(0.05f);
    machine->Push<Velkin::Core::PauseState>();
    machine->Push<RunningState>();
    EXPECT_FLOAT_EQ(r.movement->_timeOfStart, started);
}

TEST_F(RiderTest, ALossStopsTheRiderWhereItIsAndThrowsItOffTheBike) {
    Rider r = MakeRider({2, 0, 5}, 90);
    r.movement->_speed = 3;
    r.movement->_speedGrow.curve = Engine::AnimationCurve::Constant(1);
    Frames(30);
    const glm::vec3 reached = r.root->GetTransform().Position();
    ASSERT_GT(reached.x, 2.5f) << "the rider rolls toward its forward, +X here";

    machine->Push<LoseState>();
    EXPECT_FALSE(r.hand->ActiveSelf());
    EXPECT_TRUE(r.loseCam->Enabled());
    EXPECT_FALSE(r.winCam->Enabled());
    EXPECT_TRUE(r.body->ActiveSelf());
    EXPECT_TRUE(r.player->IsDead());
    EXPECT_FALSE(r.bike->IsKinematic());
    EXPECT_FALSE(r.limb->IsKinematic());
    // The bike (mass 1) takes the sideways impulse of 100 toward world -X.
    EXPECT_NEAR(r.bike->Velocity().x, -100, 1e-3f);
    EXPECT_NEAR(r.bike->Velocity().z, 0, 1e-3f);
    EXPECT_GT(glm::length(r.bike->AngularVelocity()), 1) << "pushed at the rider, off its centre, so it tips";

    Frames(30);
    EXPECT_EQ(r.root->GetTransform().Position(), reached) << "no slowing down: it stops dead";
}

// The punch comes from 0.7 toward world -X, 1.5 up and 0.7 toward world +Z of the rider;
// the upward modifier of 1 lowers that centre by one unit. A limb half a unit above the
// rider is therefore pushed along (0.7, 0, -0.7), whichever way the rider faces.
TEST_F(RiderTest, TheLosePunchComesFromAFixedWorldOffsetOfTheRider) {
    for (float yaw : {0.0f, 90.0f, 200.0f}) {
        SCOPED_TRACE(yaw);
        scene = &runtime.Scenes().ReplaceWithEmpty("Test");
        machine = &MakeMachine();
        Rider r = MakeRider({3, 1, -4}, yaw);
        Frames(1);
        machine->Push<LoseState>();
        const glm::vec3 push = r.limb->Velocity();
        ASSERT_GT(glm::length(push), 1);
        const glm::vec3 expected = glm::normalize(glm::vec3(0.7f, 0, -0.7f));
        EXPECT_NEAR(glm::dot(glm::normalize(push), expected), 1, 1e-4f);
    }
}

TEST_F(RiderTest, AWinShowsTheRiderKeepsItMovingAndALossCanNoLongerFollow) {
    Rider r = MakeRider();
    r.movement->_speed = 2;
    r.movement->_speedGrow.curve = Engine::AnimationCurve::Constant(1);
    Frames(1);

    machine->Push<WinState>();
    EXPECT_FALSE(r.hand->ActiveSelf());
    EXPECT_TRUE(r.winCam->Enabled());
    EXPECT_FALSE(r.loseCam->Enabled());
    EXPECT_TRUE(r.body->ActiveSelf());
    EXPECT_TRUE(r.bikeAnimator->Enabled());
    EXPECT_FALSE(r.player->IsDead());

    // The confetti waits half a second of real time, slow motion or not.
    runtime.GetTime().SetTimeScale(0.25f);
    for (int i = 0; i < 9; ++i) runtime.Step(0.05f);
    EXPECT_FALSE(r.confetti->ActiveSelf());
    for (int i = 0; i < 2; ++i) runtime.Step(0.05f);
    EXPECT_TRUE(r.confetti->ActiveSelf());

    Engine::LogCapture log;
    machine->Push<LoseState>();
    EXPECT_FALSE(r.loseCam->Enabled());
    EXPECT_FALSE(r.player->IsDead());
    EXPECT_TRUE(r.bike->IsKinematic());

    const float z = r.root->GetTransform().Position().z;
    runtime.GetTime().SetTimeScale(1);
    Frames(60);
    EXPECT_NEAR(r.root->GetTransform().Position().z - z, 2, 0.05f) << "rolls on past the line at full speed";
}

TEST_F(RiderTest, BikeRagdollOffOnlyMakesTheBikeKinematicAgain) {
    Rider r = MakeRider();
    Frames(1);
    r.player->BikeRagdollIsActive(true);
    ASSERT_FALSE(r.bike->IsKinematic());
    r.player->BikeRagdollIsActive(false);
    EXPECT_TRUE(r.bike->IsKinematic());
    EXPECT_FALSE(r.player->IsDead());
    EXPECT_TRUE(r.hand->ActiveSelf());
}

TEST_F(RiderTest, ARiderRemovedBeforeTheEndingIsNotReachedByIt) {
    Rider r = MakeRider();
    Frames(1);
    Engine::DestroyImmediate(*r.root);
    Engine::LogCapture log;
    machine->Push<LoseState>();
    Frames(1);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
}  // namespace VelkinTest
