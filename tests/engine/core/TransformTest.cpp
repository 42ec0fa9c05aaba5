/*
 * Checks directions, world and local placement, reparenting and LookAt on two transforms that
 * start out as separate roots. Expected vectors are worked out by hand and compared with a
 * tolerance, since rotations leave small rounding errors.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Runtime.h"

using namespace Engine;

namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, eps)))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", " << expected.y
        << ", " << expected.z << ")";
}

class Transforms : public ::testing::Test {
protected:
    Runtime runtime;
    Scene& scene = runtime.Scenes().ReplaceWithEmpty("Test");
    Transform& parent = scene.CreateObject("Parent").GetTransform();
    Transform& child = scene.CreateObject("Child").GetTransform();
};

TEST_F(Transforms, AxesFollowTheLeftHandedConvention) {
    ExpectNear(child.Forward(), {0, 0, 1});
    // A quarter turn about Y takes forward from +Z to +X and right from +X to -Z.
    child.SetEulerAngles({0, 90, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.Right(), {0, 0, -1});
    ExpectNear(child.Up(), {0, 1, 0});
}

TEST_F(Transforms, WorldPlacementComposesThroughParents) {
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale(glm::vec3(2));
    child.SetParent(&parent, false);
    child.SetLocalPosition({0, 0, 1});
    // The local offset of 1 along Z is doubled by the parent's scale and turned onto X: 10 + 2 =
    // 12.
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});
    ExpectNear(parent.TransformPoint({0, 1, 0}), {10, 2, 0});
    child.SetPosition({10, 0, 4});
    // The world offset of 4 along Z lies against the parent's right axis, which is -Z; halved by
    // the scale, it becomes -2 on X.
    ExpectNear(child.LocalPosition(), {-2, 0, 0});
}

TEST_F(Transforms, ReparentingKeepsWorldPlacementUnlessAskedNotTo) {
    parent.SetPosition({5, 5, 5});
    parent.SetEulerAngles({0, 45, 0});
    child.SetPosition({1, 2, 3});
    child.SetEulerAngles({10, 20, 30});
    const glm::vec3 forward = child.Forward();
    // Without the second argument the local values are recomputed so that the world placement
    // stays.
    child.SetParent(&parent);
    ExpectNear(child.Position(), {1, 2, 3});
    ExpectNear(child.Forward(), forward);
    child.SetParent(nullptr, false);
    EXPECT_EQ(parent.ChildCount(), 0u);
    EXPECT_THROW(parent.SetParent(&parent), Error);
}

TEST_F(Transforms, EulerAnglesRoundTrip) {
    // Angles must come back between 0 and 360, so 350 returns as 350 and not as -10.
    for (const glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(350, 0, 0), glm::vec3(0, 270, 45), glm::vec3(80, 10, 5)}) {
        child.SetEulerAngles(e);
        ExpectNear(child.EulerAngles(), e, 1e-2f);
    }
}

TEST_F(Transforms, LookAtPointsForwardAndIgnoresItsOwnPosition) {
    child.SetPosition({1, 0, 1});
    child.LookAt({1, 0, 5});
    ExpectNear(child.Forward(), {0, 0, 1});
    child.LookAt({-3, 0, 1});
    ExpectNear(child.Forward(), {-1, 0, 0});
    // There is no direction to look in, so the previous rotation stays.
    child.LookAt(child.Position());
    ExpectNear(child.Forward(), {-1, 0, 0});
    child.LookAt({1, 10, 1});  // straight up: still a valid rotation
    ExpectNear(child.Forward(), {0, 1, 0});
}

}  // namespace
