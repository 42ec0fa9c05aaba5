#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <functional>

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

// The world placement is kept between readings. Whatever changes above a transform, in
// whatever order it was last read, the reading must match the chain multiplied out anew,
// and the version must move exactly when the placement may have.
TEST_F(Transforms, KeptWorldPlacementFollowsEveryChangeAbove) {
    Transform& other = scene.CreateObject("Other").GetTransform();
    Transform& sibling = scene.CreateObject("Sibling").GetTransform();
    Transform& leaf = scene.CreateObject("Leaf").GetTransform();
    child.SetParent(&parent, false);
    sibling.SetParent(&parent, false);
    leaf.SetParent(&child, false);
    leaf.SetLocalPosition({0, 0, 1});
    child.SetLocalPosition({0, 2, 0});
    const auto multipliedOut = [](const Transform& t) {  // root first, as the engine does
        std::vector<const Transform*> chain;
        for (const Transform* at = &t; at; at = at->Parent()) chain.insert(chain.begin(), at);
        glm::mat4 m = chain.front()->LocalMatrix();
        for (std::size_t i = 1; i < chain.size(); ++i) m = m * chain[i]->LocalMatrix();
        return m;
    };
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool leafMoves;
    };
    const Case cases[] = {
        {"root moved", [&] { parent.SetLocalPosition({3, 0, 0}); }, true},
        {"nothing", [] {}, false},
        {"root moved, only the middle read, root turned",
         [&] {
             parent.SetLocalPosition({1, 0, 0});
             (void)child.LocalToWorld();
             parent.SetLocalRotation(Transform::EulerToQuat({0, 90, 0}));
         },
         true},
        {"sibling moved", [&] { sibling.SetLocalPosition({9, 9, 9}); }, false},
        {"root moved twice between readings",
         [&] {
             parent.SetLocalPosition({4, 0, 0});
             (void)parent.LocalToWorld();
             parent.SetLocalScale(glm::vec3(2));
         },
         true},
        {"middle moved under another root", [&] { child.SetParent(&other, false); }, true},
        {"new root scaled", [&] { other.SetLocalScale(glm::vec3(3)); }, true},
        {"old root moved", [&] { parent.SetLocalPosition({0, 7, 0}); }, false},
        {"middle made a root", [&] { child.SetParent(nullptr, false); }, true},
    };
    (void)leaf.Position();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const std::uint64_t before = leaf.WorldVersion();
        c.apply();
        EXPECT_EQ(leaf.LocalToWorld(), multipliedOut(leaf));
        EXPECT_EQ(child.LocalToWorld(), multipliedOut(child));
        EXPECT_EQ(leaf.WorldVersion() != before, c.leafMoves);
    }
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
