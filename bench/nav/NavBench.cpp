// Navigation and AI costs: building the Gatherers scene's mesh, a crowd of 200 agents
// steering round each other, a path across that scene, and the gatherers' and beasts'
// state machines without navigation. Targets: 20 ms, 0.5 ms a frame, 50 us, 0.1 ms a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "engine/core/Runtime.h"
#include "engine/nav/Nav.h"
#include "engine/physics/Physics.h"
#include "tests/support/TempDir.h"
#include "velkin/AI/Beast.h"
#include "velkin/AI/GatherableResource.h"
#include "velkin/AI/Gatherer.h"
#include "velkin/AI/StockPile.h"
#include "velkin/AI/WoodDropper.h"
#include "velkin/Registration.h"

namespace {

// The shipped Gatherers scene, loaded and live, its mesh built.
struct GatherersScene {
    TestSupport::TempDir dir;
    std::unique_ptr<PaperRoute::GameSession> session;

    GatherersScene() {
        PaperRoute::Options options;
        options.headless = true;
        options.scene = "Gatherers";
        options.frames = 1;
        options.seed = 1;
        options.dataDir = dir.Path();
        options.contentDir = PAPERROUTE_SOURCE_DIR "/content";
        session = std::make_unique<PaperRoute::GameSession>(options);
        session->Start();
    }
    Engine::Scene& Scene() { return session->Runtime().Scenes().Active(); }
    Engine::NavMesh& Mesh() { return session->Runtime().GetService<Engine::NavMeshService>().Mesh(); }
};

void BM_BuildGatherersMesh(benchmark::State& state) {
    GatherersScene scene;
    Engine::NavMesh& mesh = scene.Mesh();
    for (auto _ : state) benchmark::DoNotOptimize(mesh.Build());
    state.counters["triangles"] = static_cast<double>(Engine::NavMesh::CollectGeometry(scene.Scene()).TriangleCount());
}
BENCHMARK(BM_BuildGatherersMesh)->Unit(benchmark::kMillisecond);

// Corner to corner of the field, through the gap in the fence and round the rocks.
void BM_PathAcrossGatherers(benchmark::State& state) {
    GatherersScene scene;
    Engine::NavMesh& mesh = scene.Mesh();
    const glm::vec3 from{-11, 0, -11}, to{11, 0, 19};
    std::size_t corners = 0;
    for (auto _ : state) {
        Engine::NavPath path = mesh.CalculatePath(from, to);
        corners = path.corners.size();
        benchmark::DoNotOptimize(path);
    }
    state.counters["corners"] = static_cast<double>(corners);
}
BENCHMARK(BM_PathAcrossGatherers)->Unit(benchmark::kMicrosecond);

// 200 agents on a 40 x 40 m field with a few blocks, each walking to the far side and
// back, so they cross each other's ways all the time. One iteration is one frame.
void BM_Crowd200(benchmark::State& state) {
    Engine::Runtime runtime;
    runtime.AddService<Engine::PhysicsService>();
    auto& nav = runtime.AddService<Engine::NavMeshService>();
    Engine::Scene& scene = runtime.Scenes().ReplaceWithEmpty("Crowd");
    auto box = [&](glm::vec3 at, glm::vec3 size) {
        Engine::SceneObject& o = scene.CreateObject("Block");
        o.GetTransform().SetPosition(at);
        o.AddComponent<Engine::BoxCollider>().SetSize(size);
    };
    box({0, -0.5f, 0}, {40, 1, 40});
    for (int i = 0; i < 6; ++i) box({-15.0f + i * 6, 1, (i % 2 ? 4.0f : -4.0f)}, {2, 2, 2});
    Engine::NavMesh& mesh = nav.Mesh(scene);
    mesh.Build();
    std::vector<Engine::NavMeshAgent*> agents;
    std::vector<glm::vec3> goals;
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 at{-18.0f + (i % 20) * 1.9f, 0, (i / 20 < 5 ? -18.0f : 9.0f) + (i / 20 % 5) * 1.9f};
        Engine::SceneObject& o = scene.CreateObject("Agent");
        o.GetTransform().SetPosition(at);
        auto& agent = o.AddComponent<Engine::NavMeshAgent>();
        agents.push_back(&agent);
        goals.push_back({at.x, 0, -at.z});
        agent.SetDestination(goals.back());
    }
    for (int i = 0; i < 30; ++i) mesh.Update(1.0f / 60);  // paths planned, everyone under way
    for (auto _ : state) {
        mesh.Update(1.0f / 60);
        for (std::size_t i = 0; i < agents.size(); ++i)
            if (agents[i]->RemainingDistance() < 0.5f) {
                goals[i].z = -goals[i].z;
                agents[i]->SetDestination(goals[i]);
            }
    }
    state.counters["agents"] = static_cast<double>(mesh.AgentCount());
}
BENCHMARK(BM_Crowd200)->Unit(benchmark::kMicrosecond);

// 100 gatherers and 10 beasts with their machines running (transitions, ticks, the
// search over the piles), with nothing moving them: one iteration is one frame of the
// runtime, which holds only them, their piles and their stockpile.
void BM_Machines100Gatherers10Beasts(benchmark::State& state) {
    Engine::Runtime runtime;
    Velkin::RegisterTypes(runtime.Types());
    Engine::Scene& scene = runtime.Scenes().ReplaceWithEmpty("Machines");
    scene.CreateObject("Ground").AddComponent<Engine::BoxCollider>().SetSize({60, 1, 60});
    scene.CreateObject("StockPile").AddComponent<StockPile>();
    for (int i = 0; i < 20; ++i) {
        Engine::SceneObject& pile = scene.CreateObject("Pile");
        pile.GetTransform().SetPosition({-20.0f + (i % 5) * 10, 0, -20.0f + (i / 5) * 10});
        pile.AddComponent<GatherableResource>();
    }
    for (int i = 0; i < 100; ++i) {
        Engine::SceneObject& o = scene.CreateObject("Gatherer");
        o.GetTransform().SetPosition({-25.0f + (i % 10) * 5, 0, -25.0f + (i / 10) * 5});
        o.AddComponent<Engine::NavMeshAgent>().SetEnabled(false);
        o.AddComponent<Gatherer>();
    }
    for (int i = 0; i < 10; ++i) {
        Engine::SceneObject& o = scene.CreateObject("Beast");
        o.GetTransform().SetPosition({-25.0f + i * 5, 0, 28});
        o.AddComponent<Engine::NavMeshAgent>();
        auto& beast = o.AddComponent<Beast>();
        beast._destinations = {&scene.CreateObject("A").GetTransform(), &scene.CreateObject("B").GetTransform()};
    }
    for (int i = 0; i < 120; ++i) runtime.Step(1.0f / 60);
    for (auto _ : state) runtime.Step(1.0f / 60);
}
BENCHMARK(BM_Machines100Gatherers10Beasts)->Unit(benchmark::kMicrosecond);

// The yardstick for the one above: the same frame with the scene empty, which is what
// the runtime costs by itself.
void BM_EmptyFrame(benchmark::State& state) {
    Engine::Runtime runtime;
    Velkin::RegisterTypes(runtime.Types());
    runtime.Scenes().ReplaceWithEmpty("Empty");
    for (auto _ : state) runtime.Step(1.0f / 60);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
