/*
 * Sets up a scene with physics and tweening for tests of scene behaviours, and offers short ways
 * to place static boxes and falling balls and to let time pass. Tests derive from it, place their
 * bodies, then step time so that contacts reach the components under test.
 */
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/physics/Physics.h"
#include "engine/tween/TweenService.h"
#include "tests/velkin/Fixture.h"

namespace BehavioursTest {

// The framework fixture with physics and tweening, and shorthands for the bodies the
// scene behaviours meet.
class Fixture : public VelkinTest::Fixture {
protected:
    // Runs before the members of a derived fixture are initialised, so those may already create
    // colliders and rigid bodies.
    Fixture() {
        runtime.AddService<Engine::PhysicsService>();
        runtime.AddService<Engine::TweenService>();
    }

    Engine::SceneObject& Object(const std::string& name, glm::vec3 position = glm::vec3(0)) {
        Engine::SceneObject& o = scene->CreateObject(name);
        o.GetTransform().SetPosition(position);
        return o;
    }
    // The size is the full extent, centred on the position: a height of 1 at the origin puts the
    // top at 0.5.
    Engine::SceneObject& StaticBox(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1),
                                   bool trigger = false) {
        Engine::SceneObject& o = Object(name, position);
        auto& box = o.AddComponent<Engine::BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return o;
    }
    // Returns the body, not the object; further components go on through GetSceneObject().
    Engine::Rigidbody& Ball(const std::string& name, glm::vec3 position) {
        Engine::SceneObject& o = Object(name, position);
        o.AddComponent<Engine::SphereCollider>().SetRadius(0.25f);
        return o.AddComponent<Engine::Rigidbody>();
    }

    // Whole frames of kFrame covering `seconds` of real time.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / VelkinTest::kFrame + 0.5f)); }
    float GameTime() { return runtime.GetTime().GameTime(); }
};

}  // namespace BehavioursTest
