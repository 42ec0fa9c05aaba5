// The crowd and the path of NavBench.cpp done with Detour directly, on the very mesh the
// navigation layer built: the yardsticks for what the layer adds (its agents' settings,
// placing their objects, remaining distances, the search for the ends of a path).
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/nav/Nav.h"
#include "engine/nav/detail/Access.h"
#include "engine/physics/Physics.h"

namespace {

// Runs two workloads straight on a dtNavMesh: 200 crowd agents shuttling between opposite sides of
// a field, and one path from corner to corner. BareField lays out boxes and builds the mesh
// through the navigation layer; Access::Native then hands the Detour mesh to the crowd and the
// queries. The same path is also timed through CalculatePath for comparison. Set-up stays outside
// the timed loops.
struct FreeCrowd {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};
// Detour allocates its objects with its own allocator, so unique_ptr must give them back through
// the matching dtFree call, not delete.
struct FreeQuery {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

// The crowd benchmark's field, built by the navigation layer.
struct BareField {
    // Members initialise in declaration order: the scene comes from the runtime and the mesh from
    // the scene, so this order must stay.
    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.Scenes().ReplaceWithEmpty("Bare");
    Engine::NavMesh& mesh = scene.Extension<Engine::NavMesh>();

    BareField() {
        auto box = [&](glm::vec3 at, glm::vec3 size) {
            Engine::SceneObject& o = scene.CreateObject("Block");
            o.GetTransform().SetPosition(at);
            o.AddComponent<Engine::BoxCollider>().SetSize(size);
        };
        // The floor's top lies at y = 0; the blocks stand on it from x = -15 to 15, alternately at
        // z = -4 and 4. Build comes last so that the boxes exist when it runs.
        box({0, -0.5f, 0}, {40, 1, 40});
        for (int i = 0; i < 6; ++i) box({-15.0f + i * 6, 1, (i % 2 ? 4.0f : -4.0f)}, {2, 2, 2});
        mesh.Build();
    }
};

void BM_BareCrowd200(benchmark::State& state) {
    BareField field;
    dtNavMesh* nav = Engine::NavDetail::Access::Native(field.mesh);
    std::unique_ptr<dtCrowd, FreeCrowd> crowd(dtAllocCrowd());
    crowd->init(256, 1.0f, nav);
    dtObstacleAvoidanceParams avoidance{};
    avoidance.velBias = 0.5f;
    avoidance.weightDesVel = 2.0f;
    avoidance.weightCurVel = 0.75f;
    avoidance.weightSide = 0.75f;
    avoidance.weightToi = 2.5f;
    avoidance.horizTime = 2.5f;
    avoidance.gridSize = 33;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 1;
    // The agents use slot 0 because their zeroed parameters leave obstacleAvoidanceType at 0.
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query(dtAllocNavMeshQuery());
    query->init(nav, 2048);
    dtQueryFilter filter;
    const float extents[3] = {2, 2, 2};
    std::vector<float> goals;
    for (int i = 0; i < 200; ++i) {
        // Twenty columns by ten rows, five rows on either side: i = 0 starts at x = -18, z = -18
        // and i = 100 at x = -18, z = 9.
        const float at[3] = {-18.0f + (i % 20) * 1.9f, 0, (i / 20 < 5 ? -18.0f : 9.0f) + (i / 20 % 5) * 1.9f};
        dtCrowdAgentParams p{};
        p.radius = 0.5f;
        p.height = 2;
        p.maxAcceleration = 8;
        p.maxSpeed = 3.5f;
        p.collisionQueryRange = p.radius * 8;
        p.pathOptimizationRange = p.radius * 30;
        p.separationWeight = 2;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                        DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        const int idx = crowd->addAgent(at, &p);
        goals.insert(goals.end(), {at[0], 0, -at[2]});
        dtPolyRef ref = 0;
        float nearest[3];
        // A fresh crowd fills its lowest free slot, so idx equals i and finds the goal just
        // appended. A move target needs a polygon as well as a point, hence the search.
        query->findNearestPoly(&goals[idx * 3], extents, &filter, &ref, nearest);
        crowd->requestMoveTarget(idx, ref, nearest);
    }
    // Half a second of untimed updates lets the crowd work through the queued move requests.
    for (int i = 0; i < 30; ++i) crowd->update(1.0f / 60, nullptr);
    for (auto _ : state) {
        crowd->update(1.0f / 60, nullptr);
        for (int i = 0; i < 200; ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(i);
            float* goal = &goals[i * 3];
            const float dx = ag->npos[0] - goal[0], dz = ag->npos[2] - goal[2];
            // Squared distance on the ground plane: 0.25 means within 0.5 m.
            if (dx * dx + dz * dz < 0.25f) {
                // This writes through to goals, so an agent that reached z = 18 is next measured
                // against -18.
                goal[2] = -goal[2];
                dtPolyRef ref = 0;
                float nearest[3];
                query->findNearestPoly(goal, extents, &filter, &ref, nearest);
                crowd->requestMoveTarget(i, ref, nearest);
            }
        }
    }
}
BENCHMARK(BM_BareCrowd200)->Unit(benchmark::kMicrosecond);

// Our layer's path query next to Detour's three calls, on the same field.
void BM_PathAcrossField(benchmark::State& state) {
    BareField field;
    for (auto _ : state) benchmark::DoNotOptimize(field.mesh.CalculatePath({-18, 0, -18}, {18, 0, 18}));
}
BENCHMARK(BM_PathAcrossField)->Unit(benchmark::kMicrosecond);

void BM_BarePathAcrossField(benchmark::State& state) {
    BareField field;
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query(dtAllocNavMeshQuery());
    query->init(Engine::NavDetail::Access::Native(field.mesh), 4096);
    dtQueryFilter filter;
    const float from[3] = {-18, 0, -18}, to[3] = {18, 0, 18}, extents[3] = {1, 2, 1};
    for (auto _ : state) {
        dtPolyRef a = 0, b = 0;
        float start[3], end[3];
        // Both ends are snapped to polygons, findPath joins them into a corridor, and
        // findStraightPath reduces that to corners of three floats.
        query->findNearestPoly(from, extents, &filter, &a, start);
        query->findNearestPoly(to, extents, &filter, &b, end);
        dtPolyRef polys[512];
        int count = 0;
        query->findPath(a, b, start, end, &filter, polys, &count, 512);
        float straight[512 * 3];
        int corners = 0;
        query->findStraightPath(start, end, polys, count, straight, nullptr, nullptr, &corners, 512);
        benchmark::DoNotOptimize(corners);
    }
}
BENCHMARK(BM_BarePathAcrossField)->Unit(benchmark::kMicrosecond);

}  // namespace
