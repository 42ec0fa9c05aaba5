#include <gmock/gmock.h>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace Engine;
using PhysicsTest::PhysicsFixture;

namespace {

class Joints : public PhysicsFixture {
protected:
    Rigidbody& Limb(const std::string& name, glm::vec3 position, Transform* parent = nullptr) {
        SceneObject& o = scene.CreateObject(name, parent);
        o.GetTransform().SetPosition(position);
        o.AddComponent<CapsuleCollider>().SetHeight(1);
        auto& capsule = *o.GetComponent<CapsuleCollider>();
        capsule.SetRadius(0.15f);
        return o.AddComponent<Rigidbody>();
    }
};

TEST_F(Joints, AHingeToTheWorldHoldsABodyAtItsAnchor) {
    Rigidbody& arm = Limb("Arm", {1, 5, 0});
    auto& hinge = arm.GetSceneObject().AddComponent<HingeJoint>();
    hinge.anchor = {-1, 0, 0};  // the world point (0, 5, 0)
    hinge.axis = {0, 0, 1};
    Run(2);
    EXPECT_TRUE(hinge.IsConnected());
    const glm::vec3 at = arm.GetTransform().Position();
    EXPECT_NEAR(glm::length(at - glm::vec3(0, 5, 0)), 1, 0.05f) << "swings on a radius of 1";
    EXPECT_LT(at.y, 5) << "it swung down";
    EXPECT_NEAR(at.z, 0, 1e-3f) << "in the hinge's plane";
}

TEST_F(Joints, ARagdollStaysKinematicWhileAliveAndFallsApartHeldByItsJoints) {
    Ground();
    SceneObject& root = scene.CreateObject("Resident");
    root.GetTransform().SetPosition({0, 2.2f, 0});
    Rigidbody& hips = Limb("Hips", {0, 2.2f, 0}, &root.GetTransform());
    Rigidbody& thigh = Limb("Thigh", {0, 1.4f, 0}, &hips.GetTransform());
    Rigidbody& shin = Limb("Shin", {0, 0.6f, 0}, &thigh.GetTransform());
    auto& knee = shin.GetSceneObject().AddComponent<HingeJoint>();
    knee.connectedBody = &thigh;
    knee.anchor = {0, 0.4f, 0};
    knee.useLimits = true;
    knee.minAngle = 0;
    knee.maxAngle = 120;
    auto& hip = thigh.GetSceneObject().AddComponent<ConeTwistJoint>();
    hip.connectedBody = &hips;
    hip.anchor = {0, 0.4f, 0};
    hip.axis = {0, 1, 0};
    for (Rigidbody* body : {&hips, &thigh, &shin}) body->SetKinematic(true);

    Run(1);
    EXPECT_TRUE(knee.IsConnected());
    EXPECT_TRUE(hip.IsConnected());
    EXPECT_NEAR(shin.GetTransform().Position().y, 0.6f, 1e-4f) << "alive: nothing moves";

    root.GetTransform().SetPosition({2, 2.2f, 0});  // the animated character walks on
    Run(0.1f);
    EXPECT_NEAR(shin.GetTransform().Position().x, 2, 1e-4f) << "kinematic bodies follow their transforms";

    for (Rigidbody* body : {&hips, &thigh, &shin}) body->SetKinematic(false);
    hips.AddExplosionForce(20, {1, 1, 0}, 5, 0.5f, ForceMode::Impulse);
    Run(3);
    const float kneeGap = glm::length(shin.GetTransform().TransformPoint({0, 0.4f, 0}) - thigh.GetTransform().TransformPoint({0, -0.4f, 0}));
    EXPECT_LT(kneeGap, 0.05f) << "the knee holds";
    EXPECT_GT(hips.GetTransform().Position().x, 2.1f) << "pushed away from the blast";
    EXPECT_LT(hips.GetTransform().Position().y, 1) << "fallen";
}

// A street part is built where its template says and only then moved into place, all
// before the first step: the joints must tie the limbs where they are by then, or a limb
// swings about a pivot left behind forty metres away as soon as it turns.
TEST_F(Joints, AJointHoldsWhereItsBodiesWereMovedToBeforeTheFirstStep) {
    Ground();
    SceneObject& part = scene.CreateObject("Street part");
    Rigidbody& hips = Limb("Hips", {0, 2.2f, 0}, &part.GetTransform());
    Rigidbody& thigh = Limb("Thigh", {0, 1.4f, 0}, &hips.GetTransform());
    auto& hip = thigh.GetSceneObject().AddComponent<ConeTwistJoint>();
    hip.connectedBody = &hips;
    hip.anchor = {0, 0.4f, 0};
    hip.axis = {0, 1, 0};
    for (Rigidbody* body : {&hips, &thigh}) body->SetKinematic(true);
    part.GetTransform().SetPosition({0, 0, 40});
    part.GetTransform().SetRotation(Transform::EulerToQuat({0, 180, 0}));

    Run(0.1f);
    ASSERT_TRUE(hip.IsConnected());
    for (Rigidbody* body : {&hips, &thigh}) body->SetKinematic(false);
    thigh.AddExplosionForce(20, thigh.GetTransform().Position() + glm::vec3(0.5f, 0, 0), 5, 0, ForceMode::Impulse);
    Run(3);
    const float hipGap = glm::length(thigh.GetTransform().TransformPoint({0, 0.4f, 0}) - hips.GetTransform().TransformPoint({0, -0.4f, 0}));
    EXPECT_LT(hipGap, 0.05f) << "the hip holds";
    EXPECT_NEAR(hips.GetTransform().Position().z, 40, 2) << "fallen where it stood";
}

TEST_F(Joints, AJointLetsGoWhenABodyLeaves) {
    Rigidbody& a = Limb("A", {0, 5, 0});
    Rigidbody& b = Limb("B", {0, 4, 0});
    auto& joint = b.GetSceneObject().AddComponent<ConeTwistJoint>();
    joint.connectedBody = &a;
    joint.anchor = {0, 0.5f, 0};
    a.SetKinematic(true);
    Run(0.1f);
    ASSERT_TRUE(joint.IsConnected());
    DestroyImmediate(a.GetSceneObject());
    EXPECT_FALSE(joint.IsConnected());
    Run(0.5f);
    EXPECT_LT(b.GetTransform().Position().y, 3.5f) << "falls free";
    EXPECT_FALSE(joint.IsConnected()) << "its connected body is gone for good";
}

}  // namespace
