// Rigid bodies and their colliders: gravity, kinematics, forces, explosions, refused values and bounds.
#include <cmath>
#include <functional>
#include <string>

#include <gmock/gmock.h>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace Engine;
using PhysicsTest::PhysicsFixture;
using ::testing::HasSubstr;

namespace {

class Bodies : public PhysicsFixture {};

TEST_F(Bodies, FallsUnderGravityAndComesToRestOnAStaticBox) {
    Ground();
    Rigidbody& box = DynamicBox("Crate", {0, 5, 0});
    Run(0.5f);
    const float y = box.GetTransform().Position().y;
    // Free fall covers 0.5 * 9.81 * 0.5 * 0.5, about 1.23, so the box should be near 3.77.
    // Integrating in steps gives a slightly different distance, hence the 0.1.
    EXPECT_NEAR(y, 5 - 0.5f * 9.81f * 0.25f, 0.1f) << "free fall for half a second";
    EXPECT_LT(box.Velocity().y, -4.0f);
    Run(3);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.03f) << "resting on the ground's top face";
    EXPECT_NEAR(glm::length(box.Velocity()), 0, 0.05f);
}

TEST_F(Bodies, WithoutGravityKeepsItsVelocity) {
    Rigidbody& box = DynamicBox("Drifter", {0, 0, 0});
    box.SetUseGravity(false);
    box.SetVelocity({1, 0, 0});
    Run(1);
    // One unit per second for one second; the tolerance leaves room for a step of 0.02 s more or
    // less.
    EXPECT_NEAR(box.GetTransform().Position().x, 1, 0.03f);
    EXPECT_NEAR(box.GetTransform().Position().y, 0, 1e-4f);
}

TEST_F(Bodies, MadeKinematicStopsUnderGravityAndFollowsItsTransform) {
    Rigidbody& box = DynamicBox("Crate", {0, 10, 0});
    Run(0.5f);
    // Switched in mid-fall, while the body has speed. That speed must be gone, not kept for later.
    box.SetKinematic(true);
    const float held = box.GetTransform().Position().y;
    Run(1);
    // Compared as equal floats rather than within a tolerance, since a kinematic body may not sink
    // at all.
    EXPECT_FLOAT_EQ(box.GetTransform().Position().y, held);
    EXPECT_EQ(box.Velocity(), glm::vec3(0));

    // For a kinematic body the transform leads and the physics follows, so the body needs a step
    // to take the new place over.
    box.GetTransform().SetPosition({3, 2, 0});
    Run(0.04f);
    // A ray from above tests the collision shape itself, not just the transform: the centre at 2
    // plus half the height gives 2.5.
    auto hit = physics.Raycast({3, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), box.GetSceneObject().GetComponent<Collider>());
    EXPECT_NEAR(hit->point.y, 2.5f, 1e-3f) << "the body's shape moved with the transform";
    EXPECT_EQ(box.GetTransform().Position(), glm::vec3(3, 2, 0));

    // It starts again from rest, so half a second of falling takes it from 2 to about 0.8. Had it
    // not become dynamic, it would still be at 2.
    box.SetKinematic(false);
    Run(0.5f);
    EXPECT_LT(box.GetTransform().Position().y, 1.0f) << "dynamic again: it falls";
}

TEST_F(Bodies, KinematicMovePositionPushesADynamicBody) {
    Ground();
    Rigidbody& ball = DynamicBox("Ball", {0, 0.5f, 0});
    Rigidbody& pusher = DynamicBox("Pusher", {-2, 0.5f, 0});
    pusher.SetKinematic(true);
    // The target moves 0.05 per step of 0.02 s, a speed of 2.5, and must be set anew before each
    // step. After 50 steps it is at -2 + 2.5 = 0.5.
    for (int i = 1; i <= 50; ++i) {
        pusher.MovePosition({-2 + i * 0.05f, 0.5f, 0});
        runtime.Step(0.02f);
    }
    EXPECT_NEAR(pusher.GetTransform().Position().x, 0.5f, 1e-4f);
    // The pusher's front face ends at 0.5 + 0.5 = 1, so a body with a half width of 0.5 pushed
    // along by it is at about 1.5; 1.2 leaves some slack.
    EXPECT_GT(ball.GetTransform().Position().x, 1.2f) << "pushed ahead of the kinematic body";
}

TEST_F(Bodies, SettingTheTransformOfADynamicBodyTeleportsIt) {
    Rigidbody& box = DynamicBox("Crate", {0, 0, 0});
    box.SetUseGravity(false);
    // Lets the simulation run first, so that the new position has to replace one the body already
    // had in the physics world.
    Run(0.1f);
    box.GetTransform().SetPosition({5, 5, 5});
    Run(0.1f);
    // With no gravity and no speed the body must stay exactly where it was put, neither drifting
    // nor jumping back.
    EXPECT_NEAR(glm::length(box.GetTransform().Position() - glm::vec3(5)), 0, 1e-4f);
}

TEST_F(Bodies, ForceModesChangeVelocityByTheirRules) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step of 0.02 s, mass 2, push 10
    };
    // Force and Acceleration act over the step's time, the other two at once; Force and Impulse
    // are divided by the mass. That gives 10 / 2 * 0.02 = 0.1, 10 * 0.02 = 0.2, 10 / 2 = 5 and 10.
    for (const Case& c : {Case{ForceMode::Force, 10.0f / 2 * 0.02f}, Case{ForceMode::Acceleration, 10.0f * 0.02f},
                          Case{ForceMode::Impulse, 10.0f / 2}, Case{ForceMode::VelocityChange, 10.0f}}) {
        Rigidbody& body = DynamicBox("Body", {0, 0, 0});
        body.SetMass(2);
        body.SetUseGravity(false);
        body.AddForce({10, 0, 0}, c.mode);
        runtime.Step(0.02f);
        EXPECT_NEAR(body.Velocity().x, c.expected, 1e-4f) << "mode " << static_cast<int>(c.mode);
        // Removed at once, because the next case puts its body in the same place and the two would
        // collide. The reference body is dead after this line.
        DestroyImmediate(body.GetSceneObject());
    }
}

TEST_F(Bodies, TorqueSpinsABody) {
    Rigidbody& body = DynamicBox("Spinner", {0, 0, 0});
    body.SetUseGravity(false);
    // VelocityChange ignores the body's inertia, so the 3 becomes the angular speed directly.
    body.AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    runtime.Step(0.02f);
    EXPECT_NEAR(body.AngularVelocity().y, 3, 0.01f);
    Run(0.5f);
    // 3 radians per second for about half a second is close to 90 degrees, so 30 is a loose lower
    // limit.
    EXPECT_GT(std::abs(body.GetTransform().EulerAngles().y), 30.0f);
}

TEST_F(Bodies, ExplosionPushesAwayFromItsCentreAndFadesToZeroAtTheRadius) {
    // The four bodies stand 1, 2, 3 and 4 away from the centre, with a radius of 3 for the
    // explosion: two inside, one exactly at the edge and one beyond it.
    Rigidbody& near = DynamicBox("Near", {1, 0, 0}, glm::vec3(0.2f));
    Rigidbody& middle = DynamicBox("Middle", {0, 0, -2}, glm::vec3(0.2f));
    Rigidbody& edge = DynamicBox("Edge", {3, 0, 0}, glm::vec3(0.2f));
    Rigidbody& outside = DynamicBox("Outside", {0, 4, 0}, glm::vec3(0.2f));
    for (Rigidbody* body : {&near, &middle, &edge, &outside}) body->SetUseGravity(false);
    runtime.Step(0.02f);
    for (Rigidbody* body : {&near, &middle, &edge, &outside})
        body->AddExplosionForce(30, {0, 0, 0}, 3, 0, ForceMode::VelocityChange);
    // At distance 1 two thirds of the strength remain, 30 * 2 / 3 = 20; at distance 2 one third,
    // which is 10 towards -z. No step runs in between, so the push has to change the velocity
    // immediately.
    EXPECT_NEAR(near.Velocity().x, 30 * (1 - 1.0f / 3), 1e-3f);
    EXPECT_NEAR(middle.Velocity().z, -30 * (1 - 2.0f / 3), 1e-3f);
    EXPECT_NEAR(glm::length(edge.Velocity()), 0, 1e-6f) << "nothing at the radius";
    EXPECT_NEAR(glm::length(outside.Velocity()), 0, 1e-6f);
    // The upwards modifier was 0, so a body at the height of the centre gets no lift.
    EXPECT_NEAR(near.Velocity().y, 0, 1e-6f);
}

TEST_F(Bodies, ExplosionUpwardsModifierLiftsWhatItPushes) {
    Rigidbody& body = DynamicBox("Side", {2, 0, 0}, glm::vec3(0.2f));
    body.SetUseGravity(false);
    runtime.Step(0.02f);
    // The modifier of 1 tilts the direction of the push upwards but must not add strength, which
    // is why the length of the velocity is checked as well as its parts.
    body.AddExplosionForce(10, {0, 0, 0}, 4, 1, ForceMode::Impulse);
    EXPECT_GT(body.Velocity().x, 0);
    EXPECT_GT(body.Velocity().y, 0) << "the apparent centre lies below";
    // Strength from the distance to the real centre: 10 * (1 - 2/4), mass 1.
    EXPECT_NEAR(glm::length(body.Velocity()), 5, 1e-3f);
}

TEST_F(Bodies, NonFiniteInputsAreRefusedWithAnErrorAndChangeNothing) {
    Rigidbody& body = DynamicBox("Crate", {0, 0, 0});
    body.SetUseGravity(false);
    body.SetVelocity({1, 0, 0});
    runtime.Step(0.02f);
    const float nan = std::nanf("");
    const float inf = INFINITY;
    // Created after the valid calls, so that only the refused ones are counted.
    LogCapture log;
    body.AddForce({nan, 0, 0});
    body.AddForce({0, inf, 0}, ForceMode::Impulse);
    body.AddTorque({0, nan, 0});
    body.SetVelocity({inf, 0, 0});
    body.SetAngularVelocity({nan, 0, 0});
    body.MovePosition({nan, 0, 0});
    body.AddExplosionForce(nan, {0, 0, 0}, 1);
    body.SetMass(nan);
    // Eight calls, one line each: none may pass silently, and none may report twice.
    EXPECT_EQ(log.Errors().size(), 8u);
    EXPECT_THAT(log.Errors().front(), HasSubstr("Rigidbody on 'Crate': the force must be finite"));
    // Finite but far beyond any world: Bullet's boxes overflow and its broadphase breaks.
    log.Clear();
    // These values pass a plain test for finite numbers, so a bound on their size has to catch
    // them.
    body.SetVelocity({1e20f, 0, 0});
    body.AddForce({0, 0, 1e20f}, ForceMode::VelocityChange);
    body.MovePosition({0, 3e7f, 0});
    EXPECT_EQ(log.Errors().size(), 3u);
    // Running on shows that no refused value reached the simulation: the speed is still 1, and the
    // position has advanced by only about 0.2.
    Run(0.2f);
    EXPECT_NEAR(body.Velocity().x, 1, 1e-4f);
    EXPECT_TRUE(std::isfinite(body.GetTransform().Position().x));
    EXPECT_LT(std::abs(body.GetTransform().Position().x), 10.0f);
    EXPECT_FLOAT_EQ(body.Mass(), 1);
}

// Every setter that refuses a value says so in its own words, once, and keeps the old value.
struct RefusedValue {
    const char* name;
    // GoogleTest finds this function through the argument's type and prints the case by name,
    // instead of dumping the bytes of the struct.
    friend void PrintTo(const RefusedValue& c, std::ostream* os) { *os << c.name; }
    // Gives the object's component a value it must refuse; returns whether the old one stayed.
    std::function<bool(SceneObject&)> refuse;
    std::string message;
};

// WithParamInterface adds only GetParam. TestWithParam would bring in a second Test base class
// beside the one the fixture already has.
class RefusedValues : public PhysicsFixture, public ::testing::WithParamInterface<RefusedValue> {};

TEST_P(RefusedValues, LogOneLineAndKeepTheOldValue) {
    const RefusedValue& c = GetParam();
    SceneObject& thing = scene.CreateObject("Thing");
    runtime.Step(0.02f);
    LogCapture log;
    // The function adds the component itself, so the check for a single line also covers the
    // adding: it must not log anything.
    EXPECT_TRUE(c.refuse(thing));
    EXPECT_THAT(log.Errors(), ::testing::ElementsAre(c.message));
}

// At namespace scope, so the lambdas below can use it without a capture.
const float kNan = std::nanf("");

INSTANTIATE_TEST_SUITE_P(
    Setters, RefusedValues,
    ::testing::Values(
        RefusedValue{"ColliderCentre",
                     [](SceneObject& o) {
                         auto& box = o.AddComponent<BoxCollider>();
                         box.SetCenter({kNan, 0, 0});
                         // This also catches a NaN that was stored after all, because NaN is
                         // unequal to everything, 0 included.
                         return box.Center() == glm::vec3(0);
                     },
                     "The centre of the collider on 'Thing' must be finite."},
        // Vectors are refused beyond the world's bound too, not only when not finite.
        RefusedValue{"ColliderCentreBeyondTheWorld",
                     [](SceneObject& o) {
                         auto& sphere = o.AddComponent<SphereCollider>();
                         // 3e7 is finite but too large, and it is refused with the same words as a
                         // NaN.
                         sphere.SetCenter({0, 3e7f, 0});
                         return sphere.Center() == glm::vec3(0);
                     },
                     "The centre of the collider on 'Thing' must be finite."},
        RefusedValue{"BoxSize",
                     [](SceneObject& o) {
                         auto& box = o.AddComponent<BoxCollider>();
                         // Read beforehand, so this case does not depend on the default size. The
                         // radius, height, centre and drag cases compare with fixed defaults and
                         // must change along with them.
                         const glm::vec3 before = box.Size();
                         box.SetSize({1, INFINITY, 1});
                         return box.Size() == before;
                     },
                     "The size of the BoxCollider on 'Thing' must be finite."},
        RefusedValue{"SphereRadius",
                     [](SceneObject& o) {
                         auto& sphere = o.AddComponent<SphereCollider>();
                         sphere.SetRadius(kNan);
                         return sphere.Radius() == 0.5f;
                     },
                     "The radius of the SphereCollider on 'Thing' must be finite."},
        RefusedValue{"CapsuleRadius",
                     [](SceneObject& o) {
                         auto& capsule = o.AddComponent<CapsuleCollider>();
                         // Negative infinity has to be refused as not finite, not clamped like an
                         // ordinary negative size.
                         capsule.SetRadius(-INFINITY);
                         return capsule.Radius() == 0.5f;
                     },
                     "The radius of the CapsuleCollider on 'Thing' must be finite."},
        RefusedValue{"CapsuleHeight",
                     [](SceneObject& o) {
                         auto& capsule = o.AddComponent<CapsuleCollider>();
                         capsule.SetHeight(kNan);
                         return capsule.Height() == 2;
                     },
                     "The height of the CapsuleCollider on 'Thing' must be finite."},
        RefusedValue{"CharacterRadius",
                     [](SceneObject& o) {
                         auto& controller = o.AddComponent<CharacterController>();
                         controller.SetRadius(kNan);
                         return controller.Radius() == 0.5f;
                     },
                     "The radius of the CharacterController on 'Thing' must be finite."},
        RefusedValue{"CharacterHeight",
                     [](SceneObject& o) {
                         auto& controller = o.AddComponent<CharacterController>();
                         controller.SetHeight(INFINITY);
                         return controller.Height() == 2;
                     },
                     "The height of the CharacterController on 'Thing' must be finite."},
        RefusedValue{"BodyDrag",
                     [](SceneObject& o) {
                         auto& body = o.AddComponent<Rigidbody>();
                         body.SetDrag(kNan);
                         return body.Drag() == 0;
                     },
                     "Rigidbody on 'Thing': the drag must be finite and within 1e7; it is ignored."},
        RefusedValue{"Gravity",
                     [](SceneObject& o) {
                         // Gravity belongs to the scene's physics world, not to the object, which
                         // serves here only as the way to reach it.
                         PhysicsWorld& world = o.GetScene().Extension<PhysicsWorld>();
                         const glm::vec3 before = world.Gravity();
                         world.SetGravity({0, -2e7f, 0});
                         return world.Gravity() == before;
                     },
                     "Gravity must be finite."}));

TEST_F(Bodies, ZeroOrNegativeSizesAreClampedWithAnError) {
    // Created first, because StaticBox already sets the bad size and so logs the error itself.
    LogCapture log;
    SceneObject& flat = StaticBox("Flat", {0, 0, 0}, {0, 1, 1});
    EXPECT_THAT(log.Errors(), ::testing::ElementsAre(HasSubstr("BoxCollider on 'Flat': size must be positive; clamped")));
    // The width of 0 becomes 0.001, while the next line shows that the height of 1 is untouched:
    // only the bad axis is clamped.
    EXPECT_NEAR(flat.GetComponent<Collider>()->Bounds().Size().x, 0.001f, 1e-4f);
    EXPECT_NEAR(flat.GetComponent<Collider>()->Bounds().Size().y, 1, 1e-4f);

    log.Clear();
    SceneObject& ball = scene.CreateObject("Ball");
    ball.AddComponent<SphereCollider>().SetRadius(-1);
    EXPECT_EQ(log.Errors().size(), 1u);
    // The radius of -1 is raised to 0.001, so the sphere is 0.002 wide.
    EXPECT_NEAR(ball.GetComponent<Collider>()->Bounds().Size().x, 0.002f, 1e-4f);
}

TEST_F(Bodies, BoundsFollowCentreScaleAndPlacement) {
    SceneObject& o = StaticBox("Crate", {1, 2, 3}, {1, 2, 1});
    o.GetTransform().SetLocalScale({2, 1, 1});
    auto& box = *o.GetComponent<BoxCollider>();
    box.SetCenter({0, 1, 0});  // rebuilds with the new scale
    // The centre is the position plus the offset, 2 + 1 = 3 in y; the width is the size times the
    // scale, 1 * 2 = 2 in x.
    const WorldBounds b = box.Bounds();
    EXPECT_NEAR(b.Center().x, 1, 1e-4f);
    EXPECT_NEAR(b.Center().y, 3, 1e-4f);
    EXPECT_NEAR(b.Size().x, 2, 1e-4f);
    EXPECT_NEAR(b.Size().y, 2, 1e-4f);
}

TEST_F(Bodies, TimeScaleZeroStopsTheSimulation) {
    Rigidbody& box = DynamicBox("Crate", {0, 5, 0});
    runtime.GetTime().SetTimeScale(0);
    Run(1);
    // A whole second of steps with no game time passing must leave the height exactly as it was.
    EXPECT_FLOAT_EQ(box.GetTransform().Position().y, 5);
    runtime.GetTime().SetTimeScale(1);
    Run(0.2f);
    EXPECT_LT(box.GetTransform().Position().y, 5);
}

TEST_F(Bodies, ChildCollidersJoinTheBodyAbove) {
    Ground();
    SceneObject& root = scene.CreateObject("Cart");
    root.GetTransform().SetPosition({0, 3, 0});
    Rigidbody& body = root.AddComponent<Rigidbody>();
    for (float x : {-1.0f, 1.0f}) {
        // Created as a child of the cart, so its collider finds the Rigidbody on the parent and
        // needs none of its own.
        SceneObject& wheel = scene.CreateObject("Wheel", &root.GetTransform());
        wheel.GetTransform().SetLocalPosition({x, 0, 0});
        wheel.AddComponent<SphereCollider>().SetRadius(0.5f);
    }
    // Both wheels are part of one body, and that holds at once, before any step has run.
    EXPECT_EQ(World().BodyCount(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Collider>()[0]->AttachedRigidbody(), &body);
    Run(3);
    // The wheels sit at the height of the cart's origin, so it comes to rest one wheel radius,
    // 0.5, above the ground.
    EXPECT_NEAR(root.GetTransform().Position().y, 0.5f, 0.03f) << "resting on both wheels";
    // Child 1 is the wheel added second, at x = 1; it has to keep its place beside the cart during
    // the fall.
    EXPECT_NEAR(root.GetTransform().Child(1).Position().x, 1, 0.05f);
}

TEST_F(Bodies, DeactivatedBodiesLeaveAndComeBack) {
    Rigidbody& box = DynamicBox("Crate", {0, 5, 0});
    Run(0.2f);
    box.GetSceneObject().SetActive(false);
    // The body leaves the physics world within SetActive, not at the next step.
    EXPECT_EQ(World().BodyCount(), 0u);
    // Taken after 0.2 s of falling, so the checks below start from the height where the body was
    // switched off.
    const float y = box.GetTransform().Position().y;
    Run(0.5f);
    EXPECT_FLOAT_EQ(box.GetTransform().Position().y, y);
    box.GetSceneObject().SetActive(true);
    EXPECT_EQ(World().BodyCount(), 1u);
    Run(0.2f);
    EXPECT_LT(box.GetTransform().Position().y, y);
}

}  // namespace
