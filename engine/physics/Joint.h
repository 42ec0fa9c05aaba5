#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {

class PhysicsWorld;
class Rigidbody;
class TypeBuilder;

namespace PhysicsDetail {
struct JointState;
class JointFactory;
}  // namespace PhysicsDetail

// Ties the Rigidbody on this object to `connectedBody` (or to a fixed point in the world
// when that is empty) at `anchor` (local to this object), turning about `axis` (local).
// The constraint is made at the first physics step in which both bodies take part, from
// their placement then, and undone when either leaves. The two bodies do not collide
// with each other unless `enableCollision` is set.
class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    glm::vec3 anchor{0};
    glm::vec3 axis{1, 0, 0};
    bool enableCollision = false;

    // Whether the constraint exists in the simulation now.
    bool IsConnected() const;

    static void Describe(TypeBuilder& type);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    virtual void Build(PhysicsDetail::JointFactory& factory) const = 0;

private:
    friend class PhysicsWorld;
    std::unique_ptr<PhysicsDetail::JointState> state_;
};

// Turns about one axis, optionally between two angles (degrees).
class HingeJoint final : public Joint {
public:
    bool useLimits = false;
    float minAngle = -45;
    float maxAngle = 45;

    static void Describe(TypeBuilder& type);

protected:
    void Build(PhysicsDetail::JointFactory& factory) const override;
};

// A ball joint for limbs: `axis` is the twist axis; the swing about the two other axes and
// the twist are limited to the given spans (degrees).
class ConeTwistJoint final : public Joint {
public:
    float swingSpan1 = 45;
    float swingSpan2 = 45;
    float twistSpan = 30;

    static void Describe(TypeBuilder& type);

protected:
    void Build(PhysicsDetail::JointFactory& factory) const override;
};

}  // namespace Engine
