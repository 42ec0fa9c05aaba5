#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "tests/velkin/AI/AIFixture.h"
#include "velkin/AI/MoveTowardsTargetState.h"

namespace VelkinTest {
namespace {

using Velkin::AI::Hunter::MoveTowardsTargetState;

class Hunter : public AIFixture {
protected:
    Engine::SceneObject& Marker(const char* name, glm::vec3 at) {
        Engine::SceneObject& o = scene->CreateObject(name);
        o.GetTransform().SetPosition(at);
        return o;
    }
    // A body that only moves by its velocity: no gravity, nothing to hit.
    Engine::Rigidbody& Body(glm::vec3 at) {
        Engine::SceneObject& o = Marker("Hunter", at);
        o.AddComponent<Engine::SphereCollider>().SetRadius(0.3f);
        auto& body = o.AddComponent<Engine::Rigidbody>();
        body.SetUseGravity(false);
        return body;
    }
};

TEST_F(Hunter, RigidBodyVariantRunsStraightAwayWithDirectionMinusOneAndStopsOnExit) {
    Engine::Rigidbody& body = Body({0, 1, 0});
    Engine::Transform& target = Marker("Target", {3, 5, 4}).GetTransform();
    MoveTowardsTargetState state(body.GetTransform(), body, [&] { return &target; }, {2, 2}, -1);
    state.OnEnter();
    state.Tick();
    const glm::vec3 away = glm::normalize(glm::vec3(-3, 0, -4));
    EXPECT_NEAR(glm::distance(body.GetTransform().Forward(), away), 0, 1e-4f) << "level, away from the target";
    EXPECT_NEAR(glm::distance(body.Velocity(), away * 2.0f), 0, 1e-4f);
    Frames(30);  // the body moves by itself between ticks
    const glm::vec3 p = body.GetTransform().Position();
    EXPECT_NEAR(p.y, 1, 1e-3f);
    EXPECT_LT(std::abs(p.x * 4 - p.z * 3), 1e-2f) << "on the line through the target";
    EXPECT_LT(p.x, -0.3f);
    state.OnExit();
    EXPECT_EQ(body.Velocity(), glm::vec3(0));
}

TEST_F(Hunter, ControllerVariantWalksAtTheTargetOverTheGround) {
    Ground();
    Engine::SceneObject& o = Marker("Hunter", {0, 1.05f, 0});
    auto& cc = o.AddComponent<Engine::CharacterController>();
    Engine::Transform& target = Marker("Target", {0, 1, 10}).GetTransform();
    MoveTowardsTargetState state(o.GetTransform(), cc, [&] { return &target; }, {3, 3}, 1, "Chase");
    EXPECT_EQ(state.Commentary(), "Chase");
    state.OnEnter();
    for (int i = 0; i < 60; ++i) {
        state.Tick();
        Frames(1);
    }
    EXPECT_NEAR(o.GetTransform().Position().z, 3, 0.3f);
    EXPECT_NEAR(o.GetTransform().Position().x, 0, 0.05f);
}

TEST_F(Hunter, ADestroyedTargetIsReplacedAtTheNextTickWithANewSpeed) {
    Engine::Rigidbody& body = Body({0, 1, 0});
    Engine::SceneObject* first = &Marker("First", {0, 1, 5});
    Engine::Transform& second = Marker("Second", {5, 1, 0}).GetTransform();
    int asked = 0;
    MoveTowardsTargetState state(body.GetTransform(), body,
                                 [&]() -> Engine::Transform* {
                                     ++asked;
                                     return asked == 1 ? &first->GetTransform() : &second;
                                 },
                                 {1, 100}, 1);
    state.OnEnter();
    const float firstSpeed = state.RunSpeed();
    state.Tick();
    EXPECT_EQ(asked, 1);
    Engine::DestroyImmediate(*first);
    state.Tick();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(state.Target(), &second);
    EXPECT_NE(state.RunSpeed(), firstSpeed);
    EXPECT_GT(body.GetTransform().Forward().x, 0.99f);
}

TEST_F(Hunter, WithoutATargetItWaitsAndFacingItselfThrows) {
    Engine::Rigidbody& body = Body({0, 1, 0});
    Engine::Transform* target = nullptr;
    MoveTowardsTargetState state(body.GetTransform(), body, [&] { return target; }, {2, 2}, 1);
    state.OnEnter();
    state.Tick();
    EXPECT_EQ(body.Velocity(), glm::vec3(0));

    for (Engine::Transform* bad : {&body.GetTransform(), &Marker("Close", {0.005f, 1, 0}).GetTransform()}) {
        target = bad;
        state.OnEnter();
        try {
            state.Tick();
            ADD_FAILURE() << "no error for " << bad->Name();
        } catch (const Engine::Error& error) {
            EXPECT_STREQ(error.what(), "Face to yourself!");
        }
    }
}

}  // namespace
}  // namespace VelkinTest
