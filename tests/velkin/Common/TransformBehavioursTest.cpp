// The transform behaviours: rotators, freezers, hooks, parent deattacher, face-to-camera, rotation ignorer.
#include <gmock/gmock.h>

#include <cmath>

#include <glm/gtx/norm.hpp>

#include "engine/render/CameraComponent.h"
#include "tests/velkin/Common/BehavioursFixture.h"
#include "velkin/Common/FaceToCamera.h"
#include "velkin/Common/ParentDeattacher.h"
#include "velkin/Common/RotationIgnorer.h"
#include "velkin/Common/Rotator.h"
#include "velkin/Common/TransformFreezer.h"
#include "velkin/Common/TransformHook.h"

using Velkin::Common::Axis;
using Velkin::Common::Rotator;
using Velkin::Common::TransformHook;
using Velkin::Common::UpdateType;

namespace {

// The tolerance limits the straight-line distance, so errors on several axes add up instead of
// being judged one by one.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_LT(glm::distance(actual, expected), tolerance) << "got (" << actual.x << ", " << actual.y << ", " << actual.z
                                                          << "), expected (" << expected.x << ", " << expected.y << ", "
                                                          << expected.z << ")";
}

// Heading of the forward axis about the vertical, degrees clockwise from +Z seen from above.
float Heading(const Engine::Transform& t) {
    // With x as the first argument, +Z gives 0 and +X gives 90. The result runs from -180 to 180,
    // so expected angles should stay clear of that wrap.
    const glm::vec3 f = t.Forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

class TransformTest : public BehavioursTest::Fixture {};

TEST_F(TransformTest, RotatorTurnsAtItsSpeedInGameTimeWhenItsUpdateComes) {
    for (UpdateType when : {UpdateType::Update, UpdateType::FixedUpdate, UpdateType::LateUpdate}) {
        SCOPED_TRACE(int(when));
        Engine::SceneObject& wheel = Object("Wheel");
        Rotator& rotator = wheel.AddComponent<Rotator>();
        rotator._axis = Axis::Y;
        rotator.speed = 90;
        // Together with the speed of 90 this makes 180 degrees per second, so a quarter second of
        // game time turns the wheel by 45, and the slowed second below adds another 45.
        rotator.speedFactor = 2;
        rotator._updateType = when;
        // The fields are written after the component was added, so the values derived from them
        // are worked out again before the first frame.
        rotator.RecalculateSpeed();
        rotator.InitTorqueVector();
        // Physics steps come every 0.02 s, so that variant may lag by one step (3.6 degrees).
        const float tolerance = when == UpdateType::FixedUpdate ? 3.7f : 0.5f;
        Seconds(0.25f);
        EXPECT_NEAR(Heading(wheel.GetTransform()), 45, tolerance);

        runtime.GetTime().SetTimeScale(0.25f);
        Seconds(1);  // a quarter second of game time
        EXPECT_NEAR(Heading(wheel.GetTransform()), 90, tolerance);
        // The runtime is shared by all three variants, and without this reset the next one would
        // turn at a quarter of its speed.
        runtime.GetTime().SetTimeScale(1);
        Engine::DestroyImmediate(wheel);
    }
}

TEST_F(TransformTest, ARandomRotatorKeepsTheSpeedItDrewOnce) {
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 40; ++i) {
        Rotator& rotator = Object("Fan").AddComponent<Rotator>();
        rotator.isRandom = true;
        rotator._speed = {30, 60};
        rotator._randomizeSign = true;
        rotator.RecalculateSpeed();
        // The sign is drawn apart from the size, hence the absolute values in the bounds. The two
        // frames that follow include the component's start, which must not draw a second time.
        const float drawn = rotator.CalculatedSpeed();
        EXPECT_GE(std::fabs(drawn), 30);
        EXPECT_LE(std::fabs(drawn), 60);
        (drawn < 0 ? sawNegative : sawPositive) = true;
        Frames(2);
        EXPECT_EQ(rotator.CalculatedSpeed(), drawn);
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST_F(TransformTest, ARotatorOnABodyTurnsItThroughThePhysicsEngine) {
    Engine::SceneObject& door = Object("Door");
    door.AddComponent<Engine::BoxCollider>();
    Engine::Rigidbody& body = door.AddComponent<Engine::Rigidbody>();
    // A kinematic body does not react to gravity or forces, so the turn measured comes from the
    // rotator alone.
    body.SetKinematic(true);
    Rotator& rotator = door.AddComponent<Rotator>();
    rotator._axis = Axis::Y;
    rotator.speed = 90;
    rotator._useRigidbody = true;
    rotator._updateType = UpdateType::FixedUpdate;
    rotator.RecalculateSpeed();
    rotator.InitTorqueVector();
    // 25 steps of 0.02 s make 0.5 s, which is 45 degrees at 90 per second. One step is 1.8
    // degrees, so the tolerance of 2.5 allows the body to lag by one.
    for (int i = 0; i < 25; ++i) runtime.Step(0.02f);
    EXPECT_NEAR(Heading(door.GetTransform()), 45, 2.5f);
}

TEST_F(TransformTest, FreezerPinsChosenCoordinatesAndTheRotation) {
    Engine::SceneObject& lamp = Object("Lamp", {1, 2, 3});
    auto& freezer = lamp.AddComponent<Velkin::Common::TransformFreezer>();
    freezer.freezeY = true;
    freezer.freezeRotation = true;
    // The lamp is moved before any frame has run, and yet y must return to 2. The pinned values
    // are therefore those the lamp had when the freezer was added, not those of the first frame.
    lamp.GetTransform().SetPosition({5, 6, 7});
    lamp.GetTransform().SetEulerAngles({0, 40, 0});
    Frames(1);
    ExpectNear(lamp.GetTransform().Position(), {5, 2, 7});
    EXPECT_NEAR(Heading(lamp.GetTransform()), 0, 1e-3f);
}

class HookTest : public TransformTest {
protected:
    Engine::SceneObject& leader = Object("Leader", {1, 0, 2});
    Engine::SceneObject& follower = Object("Follower", {0, 5, 0});

    // The target is set only after AddComponent returns, so the hook can take its offset no
    // earlier than the first frame. Tests run that frame before they move the leader.
    TransformHook& Hook() {
        TransformHook& hook = follower.AddComponent<TransformHook>();
        hook.target = &leader.GetTransform();
        return hook;
    }
};

TEST_F(HookTest, KeepsItsOffsetOnTheChosenAxes) {
    TransformHook& hook = Hook();
    hook._followAxes = {1, 0, 1};
    Frames(1);
    // The offset is follower minus leader: (0, 5, 0) - (1, 0, 2). It is recorded on all three
    // axes, even though y is not followed yet.
    ExpectNear(hook.InitialSwift(), {-1, 5, -2});
    // Followed axes are leader plus offset: x is 4 - 1 = 3 and z is 6 - 2 = 4. The leader's rise
    // to 3 must not show, since the y axis is 0.
    leader.GetTransform().SetPosition({4, 3, 6});
    leader.GetTransform().SetEulerAngles({0, 30, 0});
    Frames(1);
    ExpectNear(follower.GetTransform().Position(), {3, 5, 4});  // its own height, the leader's x and z
    EXPECT_NEAR(Heading(follower.GetTransform()), 30, 1e-3f);

    // Axes and rotation can be changed while the hook runs. With y followed, the height becomes 3
    // + 5 = 8, and with rotation off the follower keeps its 30 degrees while the leader turns to
    // 60.
    hook._followAxes = {1, 1, 1};
    hook.hookRotation = false;
    leader.GetTransform().SetEulerAngles({0, 60, 0});
    Frames(1);
    ExpectNear(follower.GetTransform().Position(), {3, 8, 4});
    EXPECT_NEAR(Heading(follower.GetTransform()), 30, 1e-3f);
}

TEST_F(HookTest, LeavesItsParentKeepingItsPlaceWhenTheTargetIsSet) {
    Engine::SceneObject& parent = Object("Parent", {10, 0, 0});
    follower.GetTransform().SetParent(&parent.GetTransform());
    Hook();
    Frames(1);
    EXPECT_EQ(follower.GetTransform().Parent(), nullptr);
    ExpectNear(follower.GetTransform().Position(), {0, 5, 0});
    // The target stands still, so any movement of the follower from here on would mean it still
    // hangs on its former parent.
    parent.GetTransform().SetPosition({20, 0, 0});
    Frames(1);
    ExpectNear(follower.GetTransform().Position(), {0, 5, 0});
}

TEST_F(HookTest, WithoutTheInitialOffsetItSitsOnTheTarget) {
    TransformHook& hook = Hook();
    // The follower then takes the leader's position as it is, giving up its own height of 5 as
    // well.
    hook.useInitialSwift = false;
    Frames(1);
    ExpectNear(follower.GetTransform().Position(), {1, 0, 2});
}

TEST_F(HookTest, SmoothingApproachesWithoutOvershooting) {
    TransformHook& hook = Hook();
    hook.followSmoothness = 0.3f;
    Frames(1);
    // The goal is now x = 11 - 1 = 10, and the follower starts from 0. The first frame must move
    // it, but not past 9, which rules out a jump straight to the goal.
    leader.GetTransform().SetPosition({11, 0, 2});  // ten units along x
    float previous = follower.GetTransform().Position().x;
    Frames(1);
    EXPECT_GT(follower.GetTransform().Position().x, previous);
    EXPECT_LT(follower.GetTransform().Position().x, 9);
    // The limit is checked in each frame because a springy approach could pass 10 and swing back,
    // which the final position alone would not show.
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        EXPECT_LE(follower.GetTransform().Position().x, 10 + 1e-4f);
    }
    ExpectNear(follower.GetTransform().Position(), {10, 5, 0}, 0.01f);
}

TEST_F(HookTest, ALostTargetRemovesTheFollowerUnlessToldNotTo) {
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy);
        Engine::SceneObject& lead = Object("Lead", {1, 0, 0});
        Engine::SceneObject& tail = Object("Tail", {0, 0, 0});
        TransformHook& hook = tail.AddComponent<TransformHook>();
        hook.target = &lead.GetTransform();
        hook.destroyOnParentNull = destroy;
        // The Ref can be asked after the object is gone, whereas the plain reference may be used
        // only in the case where the tail survives.
        const Engine::Ref<Engine::SceneObject> tailRef(tail);
        Frames(1);
        Engine::DestroyImmediate(lead);
        Frames(1);
        EXPECT_EQ(tailRef.IsEmpty(), destroy);
        if (!destroy) ExpectNear(tail.GetTransform().Position(), {0, 0, 0});
    }
}

TEST_F(HookTest, ADisabledHookStaysPut) {
    TransformHook& hook = Hook();
    Frames(1);
    hook.SetEnabled(false);
    leader.GetTransform().SetPosition({9, 9, 9});
    // Calling the hook directly shows that the enabled check holds here too, and not just in the
    // regular frame updates.
    hook.Hook();
    ExpectNear(follower.GetTransform().Position(), {0, 5, 0});
}

TEST_F(TransformTest, RotationIgnorerFollowsTheFormerParentsPositionOnly) {
    Engine::SceneObject& crate = Object("Crate", {2, 0, 0});
    Engine::SceneObject& shadow = scene->CreateObject("Shadow", &crate.GetTransform());
    shadow.GetTransform().SetLocalPosition({0, -1, 1});
    shadow.AddComponent<Velkin::RotationIgnorer>();
    Frames(1);
    EXPECT_EQ(shadow.GetTransform().Parent(), nullptr);
    // If the offset turned with the crate, (0, -1, 1) would become (1, -1, 0) and the shadow would
    // end at (6, -1, 0) instead of (5, -1, 1).
    crate.GetTransform().SetEulerAngles({0, 90, 0});
    crate.GetTransform().SetPosition({5, 0, 0});
    Frames(1);
    ExpectNear(shadow.GetTransform().Position(), {5, -1, 1});  // the offset along world axes, not turned
}

TEST_F(TransformTest, FaceToCameraPointsItsForwardAtTheCamera) {
    Engine::SceneObject& camera = Object("Camera", {0, 0, -10});
    camera.AddComponent<Engine::CameraComponent>();
    Engine::SceneObject& label = Object("Label", {0, 0, 0});
    label.AddComponent<Velkin::FaceToCamera>();
    Frames(1);
    // The label stands at the origin, so the expected forward is simply the camera's position
    // scaled to length 1.
    ExpectNear(label.GetTransform().Forward(), {0, 0, -1});
    camera.GetTransform().SetPosition({10, 0, 0});
    Frames(1);
    ExpectNear(label.GetTransform().Forward(), {1, 0, 0});
}

TEST_F(TransformTest, ParentDeattacherLeavesItsParentWhereItIs) {
    Engine::SceneObject& house = Object("House", {3, 0, 0});
    Engine::SceneObject& chimney = scene->CreateObject("Chimney", &house.GetTransform());
    chimney.GetTransform().SetLocalPosition({0, 4, 0});
    chimney.AddComponent<ParentDeattacher>();
    Frames(1);
    EXPECT_EQ(chimney.GetTransform().Parent(), nullptr);
    // The world position is parent plus local offset, (3, 0, 0) + (0, 4, 0). Keeping the local
    // values when leaving the parent would put the chimney at (0, 4, 0) instead.
    ExpectNear(chimney.GetTransform().Position(), {3, 4, 0});
}

}  // namespace

#include "velkin/Common/FindingHook.h"

namespace {

// An empty marker type: the hook below is given no target and finds the rider by this component.
class Cyclist : public Engine::Component {};

TEST_F(TransformTest, AFindingHookKeepsTheOffsetItHadToWhatItFound) {
    Engine::SceneObject& rider = Object("Rider", {3, 0, 1});
    rider.AddComponent<Cyclist>();
    Engine::SceneObject& camera = Object("Camera", {3, 2, 1});
    camera.AddComponent<Velkin::Common::FindingHook<Cyclist>>();
    Frames(1);
    rider.GetTransform().SetPosition({3, 0, 40});
    Frames(1);
    ExpectNear(camera.GetTransform().Position(), {3, 2, 40});
}

}  // namespace
