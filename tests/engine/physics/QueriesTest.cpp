// Physics queries: ray casts and sphere overlaps with their masks and debug lines.
#include <algorithm>
#include <cmath>

#include <gmock/gmock.h>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace Engine;
using PhysicsTest::PhysicsFixture;

namespace {

class Queries : public PhysicsFixture {
protected:
    void SetUp() override {
        // Along +Z: a wall on layer 3 at z = 5, a target on layer 4 at z = 10, a trigger at z = 2.
        StaticBox("Wall", {0, 0, 5}, {2, 2, 1}, 3);
        StaticBox("Target", {0, 0, 10}, {2, 2, 1}, 4);
        SceneObject& zone = StaticBox("Zone", {0, 0, 2}, {2, 2, 1}, 4);
        zone.GetComponent<Collider>()->SetTrigger(true);
    }
    static std::string NameOf(const std::optional<RaycastHit>& hit) {
        return hit && hit->collider ? hit->collider->Name() : "none";
    }
};

// The boxes are 1 thick, so along the ray from the origin the trigger spans 1.5 to 2.5, the wall
// 4.5 to 5.5 and the target 9.5 to 10.5. Ignoring triggers makes the wall the nearest hit. An
// infinite length is valid, while zero and negative lengths hit nothing.
TEST_F(Queries, RaycastsFindTheClosestHitWithinLengthAndMask) {
    struct Case {
        float length;
        LayerMask mask;
        QueryTriggers triggers;
        std::string expected;
    };
    const Case cases[] = {
        {100, LayerMask::All(), QueryTriggers::Ignore, "Wall"},
        {100, LayerMask::All(), QueryTriggers::Collide, "Zone"},
        {100, LayerMask::Of(4), QueryTriggers::Ignore, "Target"},
        {100, LayerMask::Of(3) | LayerMask::Of(4), QueryTriggers::Ignore, "Wall"},
        {4, LayerMask::Of(3), QueryTriggers::Ignore, "none"},   // the wall's face is 4.5 away
        {4.6f, LayerMask::Of(3), QueryTriggers::Ignore, "Wall"},
        {100, LayerMask::Of(7), QueryTriggers::Collide, "none"},
        {100, LayerMask::None(), QueryTriggers::Collide, "none"},
        {INFINITY, LayerMask::Of(4), QueryTriggers::Ignore, "Target"},
        {0, LayerMask::All(), QueryTriggers::Collide, "none"},
        {-5, LayerMask::All(), QueryTriggers::Collide, "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameOf(physics.Raycast({0, 0, 0}, {0, 0, 1}, c.length, c.mask, c.triggers)), c.expected)
            << "length " << c.length << " mask " << c.mask.bits;
}

TEST_F(Queries, AHitCarriesPointNormalAndDistance) {
    // The direction is 3 long, yet the distance is expected as 4.5 world units, not as 1.5
    // multiples of the direction.
    auto hit = physics.Raycast({0, 0.5f, 0}, {0, 0, 3}, 100, LayerMask::Of(3));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(glm::length(hit->point - glm::vec3(0, 0.5f, 4.5f)), 0, 1e-3f);
    EXPECT_NEAR(glm::length(hit->normal - glm::vec3(0, 0, -1)), 0, 1e-3f);
}

TEST_F(Queries, ARayStartingInsideAColliderPassesOutOfIt) {
    // The ray starts at the wall's centre. The wall's layer stays in the mask, so the target is
    // reported only because a collider containing the origin does not count.
    EXPECT_EQ(NameOf(physics.Raycast({0, 0, 5}, {0, 0, 1}, 100, LayerMask::Of(3) | LayerMask::Of(4))), "Target");
}

TEST_F(Queries, RotatedBoxesAreHitOnTheirOwnFaces) {
    SceneObject& post = StaticBox("Post", {5, 0, 0}, glm::vec3(1), 5);
    post.GetTransform().SetEulerAngles({0, 45, 0});
    runtime.Step(0.02f);  // the world picks the turn up in the step
    auto hit = physics.Raycast({5, 0, -5}, {0, 0, 1}, 10, LayerMask::Of(5));
    ASSERT_TRUE(hit);
    // Turned by 45 degrees, the unit box reaches half its diagonal, 0.7071, towards the ray, so
    // the hit comes at about 4.2929.
    EXPECT_NEAR(hit->distance, 5 - std::sqrt(0.5f), 1e-3f) << "a corner points at the ray";
    // The ray meets the edge shared by two faces and either may be reported; their normals differ
    // in the sign of x.
    EXPECT_NEAR(std::abs(hit->normal.x), std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(hit->normal.z, -std::sqrt(0.5f), 1e-3f);
}

TEST_F(Queries, ZeroOrNonFiniteDirectionsHitNothing) {
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}, 100));
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {std::nanf(""), 0, 1}, 100));
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, std::nanf("")));
}

TEST_F(Queries, RaysSeeBodiesAndTheirCompoundParts) {
    SceneObject& cart = scene.CreateObject("Cart");
    cart.GetTransform().SetPosition({5, 0, 0});
    cart.AddComponent<Rigidbody>().SetKinematic(true);
    SceneObject& front = scene.CreateObject("Front", &cart.GetTransform());
    front.GetTransform().SetLocalPosition({0, 0, 1});
    front.AddComponent<SphereCollider>();
    SceneObject& back = scene.CreateObject("Back", &cart.GetTransform());
    back.GetTransform().SetLocalPosition({0, 0, -1});
    back.AddComponent<SphereCollider>();
    // The spheres sit at z = 1 and z = -1 in the world, so each ray meets the child on its own
    // side. The hit names the child's collider, whose attached body is the one on the parent.
    EXPECT_EQ(NameOf(physics.Raycast({5, 0, 5}, {0, 0, -1}, 100)), "Front");
    EXPECT_EQ(NameOf(physics.Raycast({5, 0, -5}, {0, 0, 1}, 100)), "Back");
    EXPECT_EQ(physics.Raycast({5, 0, -5}, {0, 0, 1}, 100)->collider->AttachedRigidbody(), cart.GetComponent<Rigidbody>());
}

TEST_F(Queries, RaysHitStaticTriangleMeshes) {
    SceneObject& floor = scene.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -3, 0});
    floor.AddComponent<MeshCollider>().SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3});
    // The point x = z = 1 lies on the diagonal shared by the two triangles, so this ray also
    // covers the seam between them.
    auto hit = physics.Raycast({1, 0, 1}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(NameOf(hit), "Floor");
    EXPECT_NEAR(hit->distance, 3, 1e-3f);
}

TEST_F(Queries, SphereOverlapsRespectTheMask) {
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->Name());
        // Sorting makes the expected lists independent of the order in which the query returns
        // colliders.
        std::sort(out.begin(), out.end());
        return out;
    };
    using ::testing::ElementsAre;
    // The sphere spans z 2.3 to 4.7, which reaches 0.2 into both the zone and the wall. With no
    // trigger argument, triggers are included.
    EXPECT_THAT(names(physics.OverlapSphere({0, 0, 3.5f}, 1.2f)), ElementsAre("Wall", "Zone"));
    EXPECT_THAT(names(physics.OverlapSphere({0, 0, 3.5f}, 1.2f, LayerMask::Of(3))), ElementsAre("Wall"));
    EXPECT_THAT(names(physics.OverlapSphere({0, 0, 3.5f}, 1.2f, LayerMask::All(), QueryTriggers::Ignore)), ElementsAre("Wall"));
    EXPECT_THAT(names(physics.OverlapSphere({0, 0, 3.5f}, 0.5f)), ElementsAre()) << "between the two, touching neither";
    EXPECT_THAT(names(physics.OverlapSphere({0, 0, 7.5f}, 10, LayerMask::Of(4))), ElementsAre("Target", "Zone"));
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 3.5f}, 0).empty());
}

TEST_F(Queries, RayQueriesLeaveDebugLinesForAFrame) {
    physics.SetDrawQueries(true);
    runtime.Step(0.02f);
    physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Of(3));
    physics.Raycast({0, 0, 0}, {0, 1, 0}, 7);
    ASSERT_EQ(physics.Debug().Lines().size(), 2u);
    // Lines are kept in the order of the queries. A hit is green and ends at the struck point; a
    // miss is red and ends at the full length, here 7.
    const auto& hit = physics.Debug().Lines()[0];
    const auto& miss = physics.Debug().Lines()[1];
    EXPECT_EQ(hit.color, Color(0, 1, 0, 1));
    EXPECT_NEAR(hit.to.z, 4.5f, 1e-3f);
    EXPECT_EQ(miss.color, Color(1, 0, 0, 1));
    EXPECT_NEAR(miss.to.y, 7, 1e-4f);
    runtime.Step(0.02f);
    EXPECT_TRUE(physics.Debug().Lines().empty());

    // A line with its own duration of 0.1 s outlasts the step of 0.05 s and is gone once 0.15 s
    // have passed.
    physics.Debug().Add({0, 0, 0}, {1, 0, 0}, Color::White(), 0.1f);
    runtime.Step(0.05f);
    EXPECT_EQ(physics.Debug().Lines().size(), 1u);
    runtime.Step(0.1f);
    EXPECT_TRUE(physics.Debug().Lines().empty());
}

}  // namespace
