/*
 * Checks components that vary an object's placement, material or visible child, at random or by a
 * factor. A random result has no single expected value, so the tests repeat the draw and check its
 * bounds, and in places also its spread or that both outcomes turn up. Settings are mostly written
 * after AddComponent and take effect in the frame or physics step that follows, while
 * RandomChildrenSwitcher has already chosen when AddComponent returns. Randomizer runs beside the
 * single-purpose appliers and has to meet the same limits.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "tests/velkin/Common/BehavioursFixture.h"
#include "velkin/Common/FactorGameObjectSwitcher.h"
#include "velkin/Common/RandomAppliers.h"
#include "velkin/Common/RandomChildrenSwitcher.h"
#include "velkin/Common/RandomMaterialApplier.h"
#include "velkin/Common/Randomizer.h"

using ::testing::HasSubstr;

namespace {

class RandomizersTest : public BehavioursTest::Fixture {};

TEST_F(RandomizersTest, PositionJitterStaysWithinTheAmplitudeOnTheChosenAxes) {
    // The objects are gathered first so that one frame starts all of them, and the two kinds of
    // component are then judged by one loop.
    std::vector<Engine::SceneObject*> moved, swifted;
    for (int i = 0; i < 100; ++i) {
        Engine::SceneObject& a = Object("A", {1, 1, 1});
        auto& randomizer = a.AddComponent<Velkin::Randomizer>();
        randomizer.randomPosition = true;
        randomizer._posAmplitude = 0.5f;
        randomizer._posAxes = {1, 0, 1};
        moved.push_back(&a);
        Engine::SceneObject& b = Object("B", {1, 1, 1});
        auto& swift = b.AddComponent<Velkin::Gameplay::RandomSwiftApplier>();
        swift._amplitude = 0.5f;
        swift._axes = {1, 0, 1};
        swifted.push_back(&b);
    }
    Frames(1);
    for (auto* group : {&moved, &swifted}) {
        float spread = 0;
        for (Engine::SceneObject* o : *group) {
            const glm::vec3 d = o->GetTransform().Position() - glm::vec3(1);
            EXPECT_LE(std::fabs(d.x), 0.5f);
            EXPECT_LE(std::fabs(d.z), 0.5f);
            // An exact comparison is right here: an axis of 0 must leave the coordinate untouched,
            // not merely close to 1.
            EXPECT_EQ(d.y, 0);
            spread = std::max(spread, std::fabs(d.x));
        }
        // Bounds alone would also pass if nothing moved. With even draws over -0.5 to 0.5, a
        // hundred of them all staying within 0.3 of zero has a chance of 0.6 to the power 100.
        EXPECT_GT(spread, 0.3f);
    }
}

TEST_F(RandomizersTest, ScaleIsOneFactorReplacingOrMultiplyingTheAuthoredScale) {
    for (bool relative : {false, true}) {
        SCOPED_TRACE(relative);
        for (int i = 0; i < 30; ++i) {
            Engine::SceneObject& a = Object("A");
            a.GetTransform().SetLocalScale({2, 3, 4});
            auto& randomizer = a.AddComponent<Velkin::Randomizer>();
            randomizer.randomScale = true;
            randomizer._scaleRange = {0.9f, 1.1f};
            randomizer._isRelative = relative;
            Engine::SceneObject& b = Object("B");
            b.GetTransform().SetLocalScale({2, 3, 4});
            auto& applier = b.AddComponent<Velkin::Gameplay::RandomScaleApplier>();
            applier._scaleRange = {0.9f, 1.1f};
            applier._isRelative = relative;
            Frames(1);
            for (Engine::SceneObject* o : {&a, &b}) {
                // Dividing by the authored scale recovers the drawn factor in relative mode: a
                // factor of 0.95 gives (1.9, 2.85, 3.8), which divides back to 0.95 on each axis.
                // Otherwise the factor replaces the authored scale, so the result is already
                // (0.95, 0.95, 0.95) and is divided by 1.
                const glm::vec3 s = o->GetTransform().LocalScale() / (relative ? glm::vec3(2, 3, 4) : glm::vec3(1));
                EXPECT_GE(s.x, 0.9f - 1e-6f);
                EXPECT_LE(s.x, 1.1f + 1e-6f);
                EXPECT_NEAR(s.y, s.x, 1e-5f);
                EXPECT_NEAR(s.z, s.x, 1e-5f);
            }
        }
    }
}

TEST_F(RandomizersTest, RotationJitterTurnsOnlyAboutTheChosenAxes) {
    for (int i = 0; i < 30; ++i) {
        Engine::SceneObject& a = Object("A");
        auto& randomizer = a.AddComponent<Velkin::Randomizer>();
        randomizer.randomRotation = true;
        randomizer._rotAmplitude = {10, 20};
        randomizer._rotAxes = {0, 1, 0};
        Engine::SceneObject& b = Object("B");
        auto& applier = b.AddComponent<Velkin::Gameplay::RandomRotationApplier>();
        // The two components take different settings, a range of 10 to 20 and a single amplitude
        // of 15, so the shared limit of 20 degrees below is the wider of the two.
        applier._amplitude = 15;
        applier._axes = {0, 1, 0};
        Frames(1);
        for (Engine::SceneObject* o : {&a, &b}) {
            // A turn about Y leaves the up vector at (0, 1, 0), whereas a tilt about X or Z would
            // lower its y.
            EXPECT_NEAR(o->GetTransform().Up().y, 1, 1e-5f) << "turned about the vertical only";
            const glm::vec3 f = o->GetTransform().Forward();
            EXPECT_LE(std::fabs(glm::degrees(std::atan2(f.x, f.z))), 20 + 1e-3f);
        }
    }
}

TEST_F(RandomizersTest, ForcesKickTheBodyAndNeedOne) {
    Engine::SceneObject& crate = Object("Crate", {0, 10, 0});
    crate.AddComponent<Engine::BoxCollider>();
    Engine::Rigidbody& body = crate.AddComponent<Engine::Rigidbody>();
    // Gravity would add downward speed during the step and break the exact check that y velocity
    // is 0.
    body.SetUseGravity(false);
    auto& kick = crate.AddComponent<Velkin::Gameplay::RandomForcesApplier>();
    kick._forceRange = 5;
    kick._forceAxes = {1, 0, 0};
    kick._torqueRange = 5;
    // With all torque axes at 0 the torque range of 5 must have no effect, which the angular
    // velocity check confirms.
    kick._torqueAxes = {0, 0, 0};
    runtime.Step(0.02f);
    EXPECT_GT(std::fabs(body.Velocity().x), 0);
    EXPECT_EQ(body.Velocity().y, 0);
    EXPECT_LE(std::fabs(body.Velocity().x), 5.0f + 1e-4f) << "an impulse on a body of mass 1";
    EXPECT_NEAR(glm::length(body.AngularVelocity()), 0, 1e-5f);

    // Capturing starts only now, so the single error counted belongs to the bare object and not to
    // the crate.
    Engine::LogCapture log;
    Object("Bare").AddComponent<Velkin::Gameplay::RandomForcesApplier>();
    Frames(1);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors().front(), HasSubstr("needs a Rigidbody"));
}

TEST_F(RandomizersTest, ChildrenSwitcherShowsExactlyOneChild) {
    for (int round = 0; round < 10; ++round) {
        Engine::SceneObject& parent = Object("Variants");
        // The children have to exist before the switcher is added, because no frame runs between
        // AddComponent and the checks.
        for (const char* name : {"V0", "V1", "V2"}) scene->CreateObject(name, &parent.GetTransform());
        auto& switcher = parent.AddComponent<Velkin::RandomChildrenSwitcher>();
        int shown = 0;
        for (Engine::Transform* child : parent.GetTransform().Children())
            if (child->GetSceneObject().ActiveSelf()) {
                ++shown;
                // The child left active must be the very one the switcher reports, not just any
                // single child.
                EXPECT_EQ(&child->GetSceneObject(), switcher.ActiveGameObject());
            }
        EXPECT_EQ(shown, 1);
    }
    // Again no frame is run: a parent without children logs its error while the component is being
    // added.
    Engine::LogCapture log;
    Object("Empty").AddComponent<Velkin::RandomChildrenSwitcher>();
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors().front(), HasSubstr("You trying to get random element from null or empty list!"));
}

TEST_F(RandomizersTest, FactorSwitcherShowsTheChildTheFactorPointsAt) {
    Engine::SceneObject& parent = Object("Stages");
    for (const char* name : {"S0", "S1", "S2", "S3"}) scene->CreateObject(name, &parent.GetTransform());
    auto& switcher = parent.AddComponent<Velkin::FactorGameObjectSwitcher>();
    // Four children split the range 0 to 1 into quarters, and the index is the whole part of
    // factor * 4 held within 0 to 3. So 0.24 gives 0.96 and child 0, 0.25 gives exactly 1 and
    // child 1, and 1 gives 4, which is held to child 3. Factors outside the range, 1.7 and -0.5,
    // land on the last and first child.
    const struct {
        float factor;
        int shown;
    } cases[] = {{0, 0}, {0.24f, 0}, {0.25f, 1}, {0.5f, 2}, {0.99f, 3}, {1, 3}, {1.7f, 3}, {-0.5f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        // One switcher serves all cases, so each new factor must be picked up by the next frame,
        // also when it jumps back from 1.7 to -0.5.
        switcher.factor = c.factor;
        Frames(1);
        // Looking at all four children also catches a previous child left active after the switch.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(parent.GetTransform().Child(std::size_t(i)).GetSceneObject().ActiveSelf(), i == c.shown);
    }
}

TEST_F(RandomizersTest, MaterialApplierPicksOneOfItsMaterials) {
    Engine::MaterialAsset brick, stone;
    Engine::SceneObject& wall = Object("Wall");
    auto& renderer = wall.AddComponent<Engine::MeshRenderer>();
    auto& applier = wall.AddComponent<Velkin::RandomMaterialApplier>();
    applier._materials = {&brick, &stone};
    Frames(1);
    ASSERT_EQ(renderer.materials.size(), 1u);
    EXPECT_TRUE(renderer.materials[0] == &brick || renderer.materials[0] == &stone);
    bool sawBrick = false, sawStone = false;
    // Each Apply draws anew. If both materials are equally likely, thirty draws miss one of them
    // with a chance of 2 in 2 to the power 30.
    for (int i = 0; i < 30; ++i) {
        applier.Apply();
        (renderer.materials[0] == &brick ? sawBrick : sawStone) = true;
    }
    EXPECT_TRUE(sawBrick && sawStone);

    Engine::LogCapture log;
    Engine::SceneObject& bare = Object("Bare");
    // With a renderer present, the one error expected is about the empty material list.
    bare.AddComponent<Engine::MeshRenderer>();
    bare.AddComponent<Velkin::RandomMaterialApplier>();
    Frames(1);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors().front(), HasSubstr("You trying to get random element from null or empty list!"));
}

}  // namespace
