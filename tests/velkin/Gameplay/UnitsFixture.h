#pragma once

#include <vector>

#include "engine/anim/Anim.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TweenService.h"
#include "tests/velkin/Fixture.h"
#include "velkin/Gameplay/Unit.h"

namespace VelkinTest {

// Stand-ins for the game's characters: one the AI hunts, one it does not.
class TestEnemy : public Velkin::Unit {};
class TestRider : public Velkin::Unit {};

// A scene with physics and animation, and a way to build a small ragdoll character: a root
// with an animator, optionally its own capsule and body, and two limbs joined by a cone
// twist joint, each with a body and a collider. Gravity is on, so a live body falls.
class UnitsFixture : public Fixture {
protected:
    UnitsFixture() {
        Engine::RegisterPhysicsTypes(runtime.Types());
        runtime.AddService<Engine::PhysicsService>();
        Engine::RegisterAnimTypes(runtime.Types());
        runtime.AddService<Engine::TweenService>();
    }

    struct Character {
        Engine::SceneObject* root = nullptr;
        Engine::Animator* animator = nullptr;
        Engine::Collider* main = nullptr;        // null without a root collider
        Engine::Rigidbody* rootBody = nullptr;   // null without a root body
        std::vector<Engine::Rigidbody*> limbs;   // torso, head
        std::vector<Engine::Collider*> limbColliders;
    };

    template <class TUnit = Velkin::Unit>
    Character MakeCharacter(const char* name, glm::vec3 at, bool rootCollider = true, bool rootBody = false) {
        Character c;
        c.root = &scene->CreateObject(name);
        c.root->GetTransform().SetPosition(at);
        c.animator = &c.root->AddComponent<Engine::Animator>();
        if (rootCollider) {
            auto& capsule = c.root->AddComponent<Engine::CapsuleCollider>();
            capsule.SetRadius(0.4f);
            c.main = &capsule;
        }
        if (rootBody) c.rootBody = &c.root->AddComponent<Engine::Rigidbody>();

        Engine::SceneObject& torso = scene->CreateObject("Torso", &c.root->GetTransform());
        torso.GetTransform().SetPosition(at + glm::vec3(0, 1, 0));
        auto& torsoBox = torso.AddComponent<Engine::BoxCollider>();
        torsoBox.SetSize({0.4f, 0.6f, 0.3f});
        auto& torsoBody = torso.AddComponent<Engine::Rigidbody>();

        Engine::SceneObject& head = scene->CreateObject("Head", &torso.GetTransform());
        head.GetTransform().SetPosition(at + glm::vec3(0, 1.5f, 0));
        auto& headBall = head.AddComponent<Engine::SphereCollider>();
        headBall.SetRadius(0.15f);
        auto& headBody = head.AddComponent<Engine::Rigidbody>();
        auto& neck = head.AddComponent<Engine::ConeTwistJoint>();
        neck.connectedBody = &torsoBody;
        neck.anchor = {0, -0.15f, 0};
        neck.axis = {0, 1, 0};

        c.limbs = {&torsoBody, &headBody};
        c.limbColliders = {&torsoBox, &headBall};
        c.root->AddComponent<TUnit>()._animator = c.animator;
        return c;
    }

    template <class TUnit = Velkin::Unit>
    static TUnit& UnitOf(const Character& c) {
        return *c.root->GetComponent<TUnit>();
    }

    void Seconds(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) runtime.Step(0.02f);
    }
};

}  // namespace VelkinTest
