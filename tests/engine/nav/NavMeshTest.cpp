/*
 * Builds navigation meshes from box colliders and checks the answers they give: paths, nearest
 * walkable points, and which colliders, areas and gaps count. The usual order is to place boxes,
 * call Mesh, which builds from what is there at that moment, and then query. Later changes to the
 * scene show up only after another Build. Expected lengths follow from the geometry, with some
 * slack because the mesh only approximates the shapes.
 */
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/content/ContentLibrary.h"
#include "tests/engine/nav/NavFixture.h"
#include "tests/support/TempDir.h"

namespace NavTest {
namespace {

using MeshTest = NavFixture;

TEST_F(MeshTest, PathGoesAroundAWallThroughTheGapAtItsEnd) {
    Ground();
    Wall(6);  // the ground is open beyond |x| = 6
    Engine::NavMesh& mesh = Mesh();
    ASSERT_TRUE(mesh.HasMesh());

    const Engine::NavPath path = mesh.CalculatePath({0, 0, -5}, {0, 0, 5});
    // Start, goal and at least one bend. It is an ASSERT because front and back need a corner to
    // read.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_TRUE(path.complete);
    EXPECT_NEAR(path.corners.front().z, -5, 0.1f);
    EXPECT_NEAR(path.corners.back().z, 5, 0.1f);
    // Round the wall's end: at least 6 + radius aside and back, not the straight 10.
    EXPECT_GT(path.Length(), 2 * std::sqrt(6.5f * 6.5f + 5 * 5) - 0.5f);
    // Looks for the segments that change sides at z = 0 and works out where they do.
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        const glm::vec3 a = path.corners[i - 1], b = path.corners[i];
        if ((a.z < 0) != (b.z < 0)) {
            // The share of the segment before z = 0: from z = -2 to 3 it is -2 / -5 = 0.4. The two
            // ends lie on different sides, so the divisor cannot be 0.
            const float t = a.z / (a.z - b.z);
            EXPECT_GT(std::abs(a.x + (b.x - a.x) * t), 6.0f) << "the path crosses the wall";
        }
    }
}

TEST_F(MeshTest, PathToAClosedOffSideStopsAtTheNearestReachablePoint) {
    Ground();
    Wall(10);  // from edge to edge
    Engine::NavMesh& mesh = Mesh();
    const Engine::NavPath path = mesh.CalculatePath({0, 0, -5}, {0, 0, 5});
    // Reading the last corner of an empty path would be undefined, so the test stops here if there
    // is none.
    ASSERT_FALSE(path.corners.empty());
    EXPECT_FALSE(path.complete);
    EXPECT_LT(path.corners.back().z, -0.5f);  // this side of the wall
    EXPECT_GT(path.corners.back().z, -1.5f);  // as close to the goal as the radius allows
}

TEST_F(MeshTest, SamplePositionFindsTheNearestWalkablePointWithinTheDistance) {
    Ground();
    Box("Rock", {0, 1, 0}, {2, 2, 2});
    Engine::NavMesh& mesh = Mesh();
    struct Case {
        glm::vec3 point;
        float maxDistance;
        bool found;
    };
    const Case cases[] = {
        {{5, 1, 5}, 2, true},     // above the ground
        {{5, 1, 5}, 0.5f, false}, // the ground is a metre below
        {{0, 0, 0}, 3, true},     // inside the rock: out to its edge plus the radius
        {{40, 0, 40}, 10, false}, // far off the ground
        {{5, 0, 5}, 0, false},    // no distance, no search
    };
    for (const Case& c : cases) {
        // An empty result means that nothing walkable lies within the distance. The position is
        // looked at only when there is one.
        const auto hit = mesh.SamplePosition(c.point, c.maxDistance);
        EXPECT_EQ(hit.has_value(), c.found) << c.point.x << "," << c.point.z << " within " << c.maxDistance;
        if (hit) {
            EXPECT_LE(hit->distance, c.maxDistance);
            EXPECT_NEAR(hit->position.y, 0, 0.2f);
        }
    }
    const auto fromRock = mesh.SamplePosition({0, 0, 0}, 3);
    ASSERT_TRUE(fromRock);
    // The rock is square, so the larger of |x| and |z| tells how far out the point is: half its
    // width plus the radius is 1 + 0.5 = 1.5, less 0.1 of slack.
    EXPECT_GE(std::max(std::abs(fromRock->position.x), std::abs(fromRock->position.z)), 1.4f);
}

TEST_F(MeshTest, TheSettingsAssetsAgentRadiusDecidesWhetherAGapIsPassable) {
    Ground();
    // A wall from edge to edge with a 2 m gap in the middle.
    Box("Wall West", {-5.5f, 1, 0}, {9, 2, 1});
    // The west wall fills x from -10 to -1 and this one from 1 to 10. A radius of 0.5 needs 1 m of
    // the 2 m gap; 1.2 needs 2.4 m and does not fit.
    Box("Wall East", {5.5f, 1, 0}, {9, 2, 1});
    TestSupport::TempDir dir;
    dir.Write("build.json", R"({"scenes": ["Boot"]})");
    dir.Write("scenes/Boot.json", R"({"objects": []})");
    struct Case {
        float radius;
        bool through;
    };
    for (const Case c : {Case{0.5f, true}, Case{1.2f, false}}) {
        dir.Write("resources/NavMeshSettings.json",
                  R"({"type": "NavMeshSettings", "agentRadius": )" + std::to_string(c.radius) + "}");
        // A new library for each radius, set after the settings file is written and before the
        // mesh is built, so that the build finds the current value.
        runtime.SetContent(std::make_unique<Engine::ContentLibrary>(dir.Path(), runtime.Types()));
        Engine::NavMesh& mesh = Mesh();
        EXPECT_FLOAT_EQ(mesh.Settings().agentRadius, c.radius);
        EXPECT_EQ(mesh.CalculatePath({0, 0, -5}, {0, 0, 5}).complete, c.through) << "radius " << c.radius;
    }
}

TEST_F(MeshTest, MeshIsRebuiltOnlyWhenAsked) {
    Ground();
    Engine::NavMesh& mesh = Mesh();
    EXPECT_NEAR(mesh.CalculatePath({0, 0, -5}, {0, 0, 5}).Length(), 10, 0.2f);
    Wall(6);
    // The wall stands across the straight line now, but the mesh still describes the ground as it
    // was when built.
    EXPECT_NEAR(mesh.CalculatePath({0, 0, -5}, {0, 0, 5}).Length(), 10, 0.2f);
    mesh.Build();
    EXPECT_GT(mesh.CalculatePath({0, 0, -5}, {0, 0, 5}).Length(), 15);
}

TEST_F(MeshTest, TriggersBodiesAndIgnoredCollidersStayOutOfTheMesh) {
    Ground();
    // This box and the next two span the whole width of the ground. If one of them got into the
    // mesh, the far side would be cut off and the path could be neither complete nor 16 long.
    Box("Trigger", {0, 1, 0}, {20, 2, 1}).GetComponent<Engine::BoxCollider>()->SetTrigger(true);
    // Even a kinematic body is left out, although it moves only when told to.
    Box("Crate", {0, 1, 3}, {20, 2, 1}).AddComponent<Engine::Rigidbody>().SetKinematic(true);
    Box("Marker", {0, 1, -3}, {20, 2, 1}).AddComponent<Engine::NavMeshModifier>().ignoreFromBuild = true;
    const Engine::NavPath path = Mesh().CalculatePath({0, 0, -8}, {0, 0, 8});
    EXPECT_TRUE(path.complete);
    EXPECT_NEAR(path.Length(), 16, 0.2f);
}

TEST_F(MeshTest, AreasOutsideTheMaskAreWalkedAround) {
    Ground();
    // A strip of another area across the middle, open at both ends.
    Engine::SceneObject& strip = Box("Mud", {0, -0.45f, 0}, {12, 1.0f, 2});
    // The top of the strip is at -0.45 + 0.5 = 0.05, just above the ground, so it can be walked on
    // and differs only by its area.
    strip.AddComponent<Engine::NavMeshModifier>().area = 3;
    Engine::NavMesh& mesh = Mesh();
    EXPECT_NEAR(mesh.CalculatePath({0, 0, -5}, {0, 0, 5}).Length(), 10, 0.3f);
    // Starts from a mask with all areas and clears the one bit that belongs to area 3.
    const std::uint32_t notMud = Engine::NavAreas::kAllAreas & ~Engine::NavAreas::Mask(3);
    EXPECT_GT(mesh.CalculatePath({0, 0, -5}, {0, 0, 5}, notMud).Length(), 14);
}

TEST_F(MeshTest, NothingWalkableMeansNoMeshAndEmptyAnswers) {
    // There is no ground here, and the pillar's top is only 0.2 wide, too narrow for an agent to
    // stand on.
    Box("Pillar", {0, 5, 0}, {0.2f, 10, 0.2f});
    Engine::NavMesh& mesh = Mesh();
    EXPECT_FALSE(mesh.HasMesh());
    EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, 10));
    // Without a mesh the queries still return, with no point and no corners.
    EXPECT_TRUE(mesh.CalculatePath({0, 0, 0}, {1, 0, 1}).corners.empty());
}

TEST_F(MeshTest, DebugLinesShowTheMeshAndTheAgentsPaths) {
    Ground();
    Wall(6);
    Mesh();
    Engine::NavMeshAgent& agent = Agent("Walker", {0, 0, -5});
    ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
    nav.SetDrawPaths(true);
    Frames(2);
    // Counted while only the paths are drawn, as a baseline for the mesh lines that are switched
    // on next.
    const std::size_t pathLines = physics.Debug().Lines().size();
    EXPECT_GE(pathLines, 1u);
    nav.SetDrawMesh(true);
    Frames(1);
    EXPECT_GT(physics.Debug().Lines().size(), pathLines + 4);
}

}  // namespace
}  // namespace NavTest
