#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/nav/Nav.h"
#include "engine/physics/Physics.h"

namespace NavTest {

constexpr float kStep = 1.0f / 60;

// A flat 20 x 20 ground with whatever walls a test adds; the mesh is built when asked.
class NavFixture : public ::testing::Test {
protected:
    Engine::Runtime runtime;
    Engine::PhysicsService& physics = runtime.AddService<Engine::PhysicsService>();
    Engine::NavMeshService& nav = runtime.AddService<Engine::NavMeshService>();
    Engine::Scene& scene = runtime.Scenes().ReplaceWithEmpty("NavTest");

    Engine::SceneObject& Box(const std::string& name, glm::vec3 position, glm::vec3 size) {
        Engine::SceneObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.AddComponent<Engine::BoxCollider>().SetSize(size);
        return o;
    }
    void Ground() { Box("Ground", {0, -0.5f, 0}, {20, 1, 20}); }
    // A wall across the ground along x at z = 0, from x = -halfLength to halfLength.
    void Wall(float halfLength) { Box("Wall", {0, 1, 0}, {2 * halfLength, 2, 1}); }

    Engine::NavMesh& Mesh() {
        Engine::NavMesh& mesh = scene.Extension<Engine::NavMesh>();
        mesh.Build();
        return mesh;
    }

    Engine::NavMeshAgent& Agent(const std::string& name, glm::vec3 position) {
        Engine::SceneObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(position);
        return o.AddComponent<Engine::NavMeshAgent>();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Step(kStep);
    }
};

}  // namespace NavTest
