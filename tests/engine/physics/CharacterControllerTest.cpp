#include <gmock/gmock.h>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace Engine;
using PhysicsTest::PhysicsFixture;
using PhysicsTest::Recorder;

namespace {

class Character : public PhysicsFixture {
protected:
    CharacterController& Walker(glm::vec3 feet) {
        SceneObject& o = scene.CreateObject("Walker");
        o.GetTransform().SetPosition(feet);
        auto& controller = o.AddComponent<CharacterController>();
        controller.SetRadius(0.4f);
        controller.SetHeight(1.8f);
        controller.SetCenter({0, 0.9f, 0});
        return controller;
    }
    // One SimpleMove per fixed step, as a component's OnFixedUpdate would.
    void Walk(CharacterController& controller, glm::vec3 speed, float seconds) {
        const int steps = static_cast<int>(seconds / 0.02f + 0.5f);
        for (int i = 0; i < steps; ++i) {
            runtime.Step(0.02f);
            controller.SimpleMove(speed);
        }
    }
};

TEST_F(Character, FallsToTheGroundAndStaysGrounded) {
    Ground();
    CharacterController& walker = Walker({0, 2, 0});
    Walk(walker, {0, 0, 0}, 1.5f);
    EXPECT_TRUE(walker.IsGrounded());
    EXPECT_NEAR(walker.GetTransform().Position().y, 0, 0.05f);
    Walk(walker, {0, 0, 0}, 0.5f);
    EXPECT_TRUE(walker.IsGrounded()) << "standing still keeps touching the ground";
}

// A speed of 1e20 (one content value) once corrupted Bullet's memory within a step.
TEST_F(Character, MovesBeyondTheWorldAreRefusedWithOneLine) {
    Ground();
    StaticBox("Wall", {0, 1, 5}, {6, 2, 1});
    CharacterController& walker = Walker({0, 0.01f, 0});
    LogCapture log;
    Walk(walker, {0, 0, 1e20f}, 0.5f);
    walker.Move({0, 2e7f, 0});
    walker.Move({0, 0, -1e30f});
    ASSERT_EQ(log.Errors().size(), 1u) << "said once, not every frame";
    EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("CharacterController.SimpleMove on 'Walker'"));
    EXPECT_LT(glm::length(walker.GetTransform().Position()), 1.0f);
    Walk(walker, {0, 0, 2}, 0.5f);
    EXPECT_NEAR(walker.GetTransform().Position().y, 0, 0.05f) << "still walks on the ground";
}

TEST_F(Character, WalksUpToAWallAndStopsThere) {
    Ground();
    StaticBox("Wall", {0, 1, 5}, {6, 2, 1});  // near face at z = 4.5
    CharacterController& walker = Walker({0, 0.01f, 0});
    Walk(walker, {0, 0, 2}, 1);
    EXPECT_NEAR(walker.GetTransform().Position().z, 2, 0.05f) << "two units per second";
    EXPECT_NEAR(walker.Velocity().z, 2, 0.05f);
    Walk(walker, {0, 0, 2}, 3);
    const glm::vec3 at = walker.GetTransform().Position();
    EXPECT_LE(at.z, 4.5f - 0.4f + 1e-3f);
    EXPECT_GT(at.z, 4.5f - 0.4f - 0.05f);
    EXPECT_NEAR(at.y, 0, 0.05f);
    EXPECT_TRUE(walker.IsGrounded());
    EXPECT_NEAR(walker.Velocity().z, 0, 0.05f);
}

TEST_F(Character, SlidesAlongAWallItMeetsAtAnAngle) {
    Ground();
    StaticBox("Wall", {0, 1, 5}, {20, 2, 1});
    CharacterController& walker = Walker({0, 0.01f, 3.5f});
    Walk(walker, {1, 0, 1}, 1);
    const glm::vec3 at = walker.GetTransform().Position();
    EXPECT_GT(at.x, 0.9f) << "the sideways part of the walk goes on";
    EXPECT_LE(at.z, 4.5f - 0.4f + 1e-3f);
}

TEST_F(Character, MoveGoesByTheDisplacementAndMeetsTriggers) {
    Ground();
    SceneObject& zone = StaticBox("Zone", {3, 1, 0}, {1, 2, 1});
    zone.GetComponent<Collider>()->SetTrigger(true);
    Recorder& zoneSide = zone.AddComponent<Recorder>();
    CharacterController& walker = Walker({0, 0.01f, 0});
    EXPECT_FALSE(walker.Move({3, 0, 0})) << "triggers are not in the way";
    EXPECT_NEAR(walker.GetTransform().Position().x, 3, 1e-4f);
    runtime.Step(0.02f);
    EXPECT_THAT(zoneSide.events, ::testing::ElementsAre("trigger+ Walker"));
}

}  // namespace
