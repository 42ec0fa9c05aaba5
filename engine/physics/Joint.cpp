/*
 * Ties joint components to the PhysicsWorld of their scene and builds the Bullet constraints
 * behind them. Enabling a joint only enters it in the world; the world calls Build later, from its
 * step, with a factory that holds the bodies and frames, and takes the finished constraint from
 * factory.constraint. Disabling, destroying and the destructor all lead to RemoveJoint, guarded by
 * state_->world.
 */
#include "engine/physics/Joint.h"

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletBridge.h"

namespace Engine {

using namespace PhysicsDetail;

Joint::Joint() : state_(std::make_unique<JointState>()) {}

Joint::~Joint() {
    // RemoveJoint sets state_->world to null, so this does nothing after OnDisabled or OnDestroyed
    // has run. Otherwise the world's list would keep a pointer to a dead joint.
    if (state_->world) state_->world->RemoveJoint(*this);
}

void Joint::Describe(TypeBuilder& type) {
    type.Field("connectedBody", &Joint::connectedBody).Field("anchor", &Joint::anchor).Field("axis", &Joint::axis)
        .Field("enableCollision", &Joint::enableCollision);
}

bool Joint::IsConnected() const { return state_->constraint != nullptr; }

void Joint::OnEnabled() { GetSceneObject().GetScene().Extension<PhysicsWorld>().AddJoint(*this); }

void Joint::OnDisabled() {
    if (state_->world) state_->world->RemoveJoint(*this);
}

void Joint::OnDestroyed() {
    if (state_->world) state_->world->RemoveJoint(*this);
}

void HingeJoint::Describe(TypeBuilder& type) {
    Joint::Describe(type);
    type.Field("useLimits", &HingeJoint::useLimits).Field("minAngle", &HingeJoint::minAngle)
        .Field("maxAngle", &HingeJoint::maxAngle);
}

void HingeJoint::Build(JointFactory& factory) const {
    // Bullet's hinge turns about the frames' Z axis; ours carry the axis in X.
    const btTransform zToX(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
    const btTransform frameA = factory.frameA * zToX, frameB = factory.frameB * zToX;
    // Without a second body the one-body constructor is used, which takes no frameB.
    auto hinge = factory.b ? std::make_unique<btHingeConstraint>(factory.a, *factory.b, frameA, frameB)
                           : std::make_unique<btHingeConstraint>(factory.a, frameA);
    // Without useLimits the hinge turns freely. Bullet wants radians, so -45 and 45 become about
    // -0.785 and 0.785.
    if (useLimits) hinge->setLimit(glm::radians(minAngle), glm::radians(maxAngle));
    factory.constraint = std::move(hinge);
}

void ConeTwistJoint::Describe(TypeBuilder& type) {
    Joint::Describe(type);
    type.Field("swingSpan1", &ConeTwistJoint::swingSpan1).Field("swingSpan2", &ConeTwistJoint::swingSpan2)
        .Field("twistSpan", &ConeTwistJoint::twistSpan);
}

void ConeTwistJoint::Build(JointFactory& factory) const {
    auto cone = factory.b ? std::make_unique<btConeTwistConstraint>(factory.a, *factory.b, factory.frameA, factory.frameB)
                          : std::make_unique<btConeTwistConstraint>(factory.a, factory.frameA);
    cone->setLimit(glm::radians(swingSpan1), glm::radians(swingSpan2), glm::radians(twistSpan));
    factory.constraint = std::move(cone);
}

}  // namespace Engine
