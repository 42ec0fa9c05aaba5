#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <glm/geometric.hpp>

#include "tests/velkin/Gameplay/RiderFixture.h"
#include "engine/render/MeshRenderer.h"
#include "velkin/Common/FadeoutLifetimer.h"
#include "velkin/Gameplay/Paper.h"

namespace VelkinTest {
namespace {

using Velkin::Paper;

// A paper as its template builds one: a small ball with a gravity-free dynamic body, a
// trail, and nothing else in the world unless the test puts a wall there.
class PaperTest : public RiderFixture {
protected:
    Paper& MakePaper(glm::vec3 at = {0, 0, 0}, bool lookToDirection = true) {
        Engine::SceneObject& object = scene->CreateObject("Paper");
        object.GetTransform().SetPosition(at);
        object.AddComponent<Engine::SphereCollider>().SetRadius(0.1f);
        auto& body = object.AddComponent<Engine::Rigidbody>();
        body.SetUseGravity(false);
        auto& paper = object.AddComponent<Paper>();
        paper._rb = &body;
        paper.trail = &object.AddComponent<Engine::TrailRenderer>();
        paper._speed = 10;
        paper._forceMode = Engine::ForceMode::VelocityChange;
        paper._lifetimeAfterTouch = 0.5f;
        paper._lookToDirection = lookToDirection;
        return paper;
    }
    // Thick, because a guided paper is moved 0.3 units a frame and may sink that far in
    // before the contact is seen.
    void Wall(float z) {
        Engine::SceneObject& wall = scene->CreateObject("Wall");
        wall.GetTransform().SetPosition({0, 0, z + 1});
        wall.AddComponent<Engine::BoxCollider>().SetSize({4, 4, 2});
    }
    float Now() { return runtime.GetTime().GameTime(); }
    // Steps of 10 ms of game time until `done` holds (or `limit` seconds passed).
    template <class F>
    bool StepUntil(F done, float limit = 3) {
        const float end = Now() + limit;
        while (!done() && Now() < end) runtime.Step(0.01f / runtime.GetTime().TimeScale());
        return done();
    }
    void StepFor(float gameSeconds) {
        const float end = Now() + gameSeconds;
        while (Now() < end - 1e-5f) runtime.Step(0.01f / runtime.GetTime().TimeScale());
    }
};

// 0.03 s per unit and an arc of 1% of the distance, at most 0.1.
TEST_F(PaperTest, AJumpThrowArcsToThePointInTimeProportionalToTheDistance) {
    struct Case {
        float distance, duration, height;
    };
    for (const Case c : {Case{20, 0.6f, 0.1f}, Case{5, 0.15f, 0.05f}, Case{40, 1.2f, 0.1f}}) {
        SCOPED_TRACE(c.distance);
        Paper& paper = MakePaper();
        Frames(1);
        const glm::vec3 target(0, 0, c.distance);
        paper.ThrowToPoint(target);
        EXPECT_NEAR(paper.TweenAnim().Duration(), c.duration, 1e-5f);
        EXPECT_NEAR(glm::dot(paper.GetTransform().Forward(), glm::vec3(0, 0, 1)), 1, 1e-5f) << "looks at the target";
        int completed = 0;
        paper.TweenAnim().OnComplete([&] { ++completed; });

        float highest = 0;
        const float start = Now();
        StepUntil([&] {
            highest = std::max(highest, paper.GetTransform().Position().y);
            return completed > 0;
        });
        EXPECT_NEAR(Now() - start, c.duration, 0.011f);
        EXPECT_NEAR(highest, c.height, 0.002f);
        EXPECT_LT(glm::distance(paper.GetTransform().Position(), target), 1e-3f);
        EXPECT_TRUE(paper._rb->UseGravity()) << "the end of the jump hands it to physics";
        EXPECT_FALSE(paper._rb->IsKinematic());
        EXPECT_FALSE(paper.trail->Enabled());
        Engine::DestroyImmediate(paper.GetSceneObject());
    }
}

// The tapped point lay on a body's surface when the paper left; a body that moved on from
// it (an attacker kept ahead of the rolling rider) is still met, a paper that dropped dead
// at the point would fall in front of it.
TEST_F(PaperTest, AtItsPointThePaperFliesOnAtItsSpeedAndMeetsWhatMovedOn) {
    Wall(20.5f);
    Paper& paper = MakePaper();
    paper._lifetimeAfterTouch = 5;
    Frames(1);
    paper.ThrowToPoint({0, 0, 20});
    int completed = 0;
    paper.TweenAnim().OnComplete([&] { ++completed; });

    ASSERT_TRUE(StepUntil([&] { return completed > 0; }, 1));
    EXPECT_NEAR(paper._rb->Velocity().z, 1 / Paper::kSecondsPerUnit, 0.5f) << "20 units in 0.6 s";
    StepFor(0.3f);
    const float z = paper.GetTransform().Position().z;
    EXPECT_GT(z, 20.3f) << "it went on past the point";
    EXPECT_LT(z, 21) << "and stopped at the wall";
}

TEST_F(PaperTest, AnObstacleInTheWayKillsTheJumpWhereThePaperTouchedIt) {
    Wall(10);
    Paper& paper = MakePaper();
    paper._lifetimeAfterTouch = 5;
    Frames(1);
    paper.ThrowToPoint({0, 0, 20});
    int completed = 0;
    paper.TweenAnim().OnComplete([&] { ++completed; });

    ASSERT_TRUE(StepUntil([&] { return paper._rb->UseGravity(); }, 1));
    EXPECT_FALSE(paper.TweenAnim().IsActive());
    const float touchedAt = paper.GetTransform().Position().z;
    EXPECT_NEAR(touchedAt, 10, 0.5f);

    StepFor(1);
    EXPECT_EQ(completed, 0) << "killed, not completed";
    EXPECT_LT(paper.GetTransform().Position().z, 11) << "it never went on through the wall";
    EXPECT_LT(paper.GetTransform().Position().y, -1) << "it falls from where it touched";
}

// The live window after the first contact is 0.1 s of game time, so slow motion stretches
// it in real time; removal follows _lifetimeAfterTouch of game time after that contact.
TEST_F(PaperTest, AfterItsFirstContactThePaperGoesDeadThenAway) {
    for (float timeScale : {1.0f, 0.25f}) {
        SCOPED_TRACE(timeScale);
        scene = &runtime.Scenes().ReplaceWithEmpty("Test");
        runtime.GetTime().SetTimeScale(timeScale);
        Wall(3);
        Paper& paper = MakePaper();
        Frames(1);
        const Engine::Ref<Engine::SceneObject> object(paper.GetSceneObject());
        paper.Init({0, 0, 1});

        ASSERT_TRUE(StepUntil([&] { return paper._rb->UseGravity(); }));
        const float touched = Now();
        const float realTouched = runtime.GetTime().UnscaledTime();
        EXPECT_TRUE(paper.isActive());

        StepUntil([&] { return !paper.isActive(); }, 1);
        EXPECT_NEAR(Now() - touched, 0.1f, 0.011f);
        EXPECT_NEAR(runtime.GetTime().UnscaledTime() - realTouched, 0.1f / timeScale, 0.011f / timeScale);

        StepFor(touched + 0.45f - Now());
        EXPECT_FALSE(object.IsEmpty());
        StepFor(0.1f);
        EXPECT_TRUE(object.IsEmpty());
    }
}

// As the paper templates have it: a FadeoutLifetimer switched off until the first contact,
// its lifetime that of the paper after touching, so the mesh fades out and is gone together.
TEST_F(PaperTest, ALandedPaperFadesOutAndIsGoneWhenItsTimeAfterTouchingEnds) {
    Wall(3);
    Paper& paper = MakePaper();
    paper._lifetimeAfterTouch = 1;
    Engine::SceneObject& object = paper.GetSceneObject();
    const Engine::Ref<Engine::SceneObject> ref(object);
    auto& mesh = object.AddComponent<Engine::MeshRenderer>();
    object.SetActive(false);
    auto& fade = object.AddComponent<Velkin::Common::FadeoutLifetimer>();
    fade.lifetime = {1, 1};
    fade.startFadeoutTime = 0.5f;
    fade.SetEnabled(false);
    object.SetActive(true);
    const auto alpha = [&] { return mesh.DrawnMaterial(0).BaseColor().a; };
    Frames(1);
    paper.Init({0, 0, 1});
    StepFor(0.1f);
    EXPECT_FALSE(fade.Enabled()) << "still flying";

    ASSERT_TRUE(StepUntil([&] { return paper._rb->UseGravity(); }));
    const float touched = Now();
    EXPECT_TRUE(fade.Enabled());
    StepFor(touched + 0.45f - Now());
    EXPECT_EQ(alpha(), 1.0f) << "whole for the first half second";
    StepFor(0.3f);
    EXPECT_GT(alpha(), 0.0f);
    EXPECT_LT(alpha(), 1.0f);
    float last = alpha();
    while (!ref.IsEmpty() && Now() < touched + 1.5f) {
        last = alpha();
        runtime.Step(0.01f);
    }
    EXPECT_TRUE(ref.IsEmpty());
    EXPECT_LT(last, 0.05f) << "all but transparent as it goes";
}

TEST_F(PaperTest, AStraightThrowPushesAlongTheDirectionAndPointsOrTumbles) {
    const glm::vec3 direction = glm::normalize(glm::vec3(1, 0.5f, 2));
    {
        Paper& paper = MakePaper({0, 0, 0}, true);
        Frames(1);
        paper.Init(direction);
        EXPECT_NEAR(glm::dot(paper.GetTransform().Forward(), direction), 1, 1e-5f);
        Frames(2);
        EXPECT_NEAR(glm::distance(paper._rb->Velocity(), direction * 10.0f), 0, 1e-3f);
        EXPECT_NEAR(glm::length(paper._rb->AngularVelocity()), 0, 1e-5f);
    }
    {
        Paper& paper = MakePaper({0, 5, 0}, false);
        Frames(1);
        paper.Init(direction);
        Frames(2);
        const glm::vec3 spin = paper._rb->AngularVelocity();
        EXPECT_NEAR(spin.x, 0, 1e-4f) << "torque about world Y and Z only";
        EXPECT_GT(std::abs(spin.y), 0.1f);
        EXPECT_NEAR(std::abs(spin.y), std::abs(spin.z), 1e-3f) << "both of strength 100";
    }
}

TEST_F(PaperTest, RandomSignsAreMinusOneOrOneAndBothTurnUp) {
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(Paper::GetRandomSign());
    EXPECT_EQ(seen, (std::set<int>{-1, 1}));
}

}  // namespace
}  // namespace VelkinTest
