/*
 * Gives physics tests a runtime with a physics service and an empty scene, short ways to place
 * boxes in it, and a component that logs contacts as text. A test places objects, attaches a
 * Recorder where it wants to listen, advances time with Run and then reads the log.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"

namespace PhysicsTest {

// Writes down the contact hooks it receives, and can act in them.
class Recorder : public Engine::Component {
public:
    std::vector<std::string> events;
    std::vector<Engine::Collision> collisions;
    std::function<void(const Engine::Collision&)> onCollisionBegin;
    std::function<void(Engine::Collider&)> onTriggerBegin;

    // Matches the whole text, name included, so "trigger+ Zone" does not count "trigger- Zone".
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events) n += e == event;
        return n;
    }

protected:
    static std::string Other(const Engine::Collision& c) { return c.GetSceneObject() ? c.GetSceneObject()->Name() : "?"; }
    void OnCollisionBegin(const Engine::Collision& c) override {
        // Logged before the callback runs, so a callback that reads events already finds this
        // contact as the last entry.
        events.push_back("collision+ " + Other(c));
        collisions.push_back(c);
        if (onCollisionBegin) onCollisionBegin(c);
    }
    void OnCollisionEnd(const Engine::Collision& c) override { events.push_back("collision- " + Other(c)); }
    void OnTriggerBegin(Engine::Collider& other) override {
        events.push_back("trigger+ " + other.Name());
        if (onTriggerBegin) onTriggerBegin(other);
    }
    void OnTriggerEnd(Engine::Collider& other) override { events.push_back("trigger- " + other.Name()); }
};

class PhysicsFixture : public ::testing::Test {
protected:
    Engine::Runtime runtime;
    // Members initialise in declaration order: the runtime must exist before the service is added
    // to it and the scene is made in it.
    Engine::PhysicsService& physics = runtime.AddService<Engine::PhysicsService>();
    Engine::Scene& scene = runtime.Scenes().ReplaceWithEmpty("PhysicsTest");

    Engine::SceneObject& StaticBox(const std::string& name, glm::vec3 position, glm::vec3 size, int layer = 0) {
        Engine::SceneObject& o = scene.CreateObject(name);
        o.SetLayer(layer);
        o.GetTransform().SetPosition(position);
        o.AddComponent<Engine::BoxCollider>().SetSize(size);
        return o;
    }
    // Centred half its height below zero, so the top face lies at y = 0.
    Engine::SceneObject& Ground() { return StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40}); }

    Engine::Rigidbody& DynamicBox(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1)) {
        Engine::SceneObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.AddComponent<Engine::BoxCollider>().SetSize(size);
        return o.AddComponent<Engine::Rigidbody>();
    }

    // Fixed steps of 0.02 s, one per frame.
    void Run(float seconds) {
        // Adding a half before the cast rounds to the nearest count instead of losing a frame when
        // the quotient falls just short: 0.5 s gives 25 steps.
        const int frames = static_cast<int>(seconds / 0.02f + 0.5f);
        for (int i = 0; i < frames; ++i) runtime.Step(0.02f);
    }

    Engine::PhysicsWorld& World() { return scene.Extension<Engine::PhysicsWorld>(); }
};

}  // namespace PhysicsTest
