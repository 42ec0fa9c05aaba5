#pragma once

#include <string>

#include "engine/nav/Nav.h"
#include "engine/physics/Physics.h"
#include "tests/velkin/Fixture.h"

namespace VelkinTest {

// A scene with physics and navigation: a 30 x 30 ground at y = 0 and whatever a test
// puts on it.
class AIFixture : public Fixture {
protected:
    AIFixture() {
        Engine::RegisterPhysicsTypes(runtime.Types());
        Engine::RegisterNavTypes(runtime.Types());
        runtime.AddService<Engine::PhysicsService>();
        runtime.AddService<Engine::NavMeshService>();
    }

    Engine::SceneObject& StaticBox(const std::string& name, glm::vec3 position, glm::vec3 size) {
        Engine::SceneObject& o = scene->CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.AddComponent<Engine::BoxCollider>().SetSize(size);
        return o;
    }
    void Ground() { StaticBox("Ground", {0, -0.5f, 0}, {30, 1, 30}); }

    void Seconds(float seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        Frames(frames);
    }
};

}  // namespace VelkinTest
