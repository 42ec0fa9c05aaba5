/*
 * Keeps a body's settings and starting velocities in plain fields and, while a Bullet body exists
 * in the shared `state_`, forwards motion calls to it. Enabling hands the component to the scene's
 * physics world; disabling, destroying and destruction take it out again if `state_->world` is
 * set. Setters store a value first and then notify that world, so it finds the new value in the
 * fields. Forces and velocities act on the live Bullet body, and kinematic move targets are left
 * in `state_` for the step.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletBridge.h"

namespace Engine {

using namespace PhysicsDetail;

namespace {
// Keeps the mass above zero, so that dividing an impulse by it in AddForce stays finite. A mass of
// 0 or -3 becomes 1e-7.
constexpr float kMinimumMass = 1e-7f;
}

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) {}

Rigidbody::~Rigidbody() {
    // Passing false skips the end-of-contact hooks, which would otherwise run for a component
    // already being destroyed.
    if (state_->world) state_->world->RemoveBody(*this, false);
}

void Rigidbody::Describe(TypeBuilder& type) {
    type.Field("mass", &Rigidbody::mass_).Field("drag", &Rigidbody::drag_).Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("useGravity", &Rigidbody::useGravity_).Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("freezeRotation", &Rigidbody::freezeRotation_).Field("velocity", &Rigidbody::velocity_)
        .Field("angularVelocity", &Rigidbody::angularVelocity_);
}

// Returns true when the input must be rejected, the reverse of CheckFinite, so callers return at
// once and leave their state untouched.
bool Rigidbody::Refuse(std::string_view what, bool finite) const {
    return !CheckFinite(finite, {"Rigidbody on '", Name(), "': ", what}, " and within 1e7; it is ignored.");
}

void Rigidbody::OnEnabled() {
    // Describe binds the field directly, so a mass can arrive here without passing through SetMass
    // and its clamp.
    mass_ = std::max(mass_, kMinimumMass);
    GetSceneObject().GetScene().Extension<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisabled() {
    if (state_->world) state_->world->RemoveBody(*this);
}

void Rigidbody::OnDestroyed() {
    if (state_->world) state_->world->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
    if (Refuse("the mass", std::isfinite(mass))) return;
    mass_ = std::max(mass, kMinimumMass);
    if (state_->world) state_->world->BodySettingsChanged(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    // The velocity setters ignore kinematic bodies, so motion left in these fields could not be
    // cleared through them later.
    if (kinematic) velocity_ = angularVelocity_ = glm::vec3(0);
    if (state_->world) state_->world->BodySettingsChanged(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (useGravity == useGravity_) return;
    useGravity_ = useGravity;
    if (state_->world) state_->world->BodySettingsChanged(*this);
}

void Rigidbody::SetDrag(float drag) {
    if (Refuse("the drag", std::isfinite(drag))) return;
    drag_ = std::max(drag, 0.0f);
    if (state_->world) state_->world->BodySettingsChanged(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
    if (Refuse("the angular drag", std::isfinite(drag))) return;
    angularDrag_ = std::max(drag, 0.0f);
    if (state_->world) state_->world->BodySettingsChanged(*this);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (state_->world) state_->world->BodySettingsChanged(*this);
}

// The live body has the current value; the stored field is not updated by forces applied to that
// body.
glm::vec3 Rigidbody::Velocity() const {
    return state_->body ? ToGlm(state_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (Refuse("the velocity", Finite(velocity))) return;
    if (isKinematic_) return;
    velocity_ = velocity;
    if (btRigidBody* b = state_->body.get()) {
        b->setLinearVelocity(ToBt(velocity));
        // Bullet does not move a sleeping body, and setting its velocity does not wake it.
        b->activate(true);
    }
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return state_->body ? ToGlm(state_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    if (Refuse("the angular velocity", Finite(velocity))) return;
    if (isKinematic_) return;
    angularVelocity_ = velocity;
    if (btRigidBody* b = state_->body.get()) {
        b->setAngularVelocity(ToBt(velocity));
        b->activate(true);
    }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (Refuse("the force", Finite(force))) return;
    btRigidBody* b = state_->body.get();
    if (isKinematic_) return;
    // With mass 2, an impulse of (4, 0, 0) adds (2, 0, 0), while a velocity change of the same
    // size adds all of it. The other two modes are dropped, as there is no body to accumulate
    // them.
    if (!b) {
        // Outside play only the immediate modes can be kept: as a starting velocity.
        if (mode == ForceMode::Impulse) velocity_ += force / mass_;
        if (mode == ForceMode::VelocityChange) velocity_ += force;
        return;
    }
    b->activate(true);
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(ToBt(force)); break;
        // Bullet divides the force by the mass when it integrates, so multiplying here cancels
        // that out.
        case ForceMode::Acceleration: b->applyCentralForce(ToBt(force * mass_)); break;
        case ForceMode::Impulse: b->applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + ToBt(force)); break;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (Refuse("the torque", Finite(torque))) return;
    btRigidBody* b = state_->body.get();
    // Unlike AddForce, nothing is kept as a starting velocity when there is no body.
    if (isKinematic_ || !b) return;
    b->activate(true);
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: b->applyTorque(t); break;
        case ForceMode::Acceleration: {
            // Torque giving that angular acceleration: the world inertia tensor times it.
            const btMatrix3x3& inverse = b->getInvInertiaTensorWorld();
            // Bullet stores the inverse tensor, so it is inverted back: with an inverse of 0.5 on
            // each axis, an acceleration of 3 needs a torque of 6. A zero determinant means some
            // axis cannot turn and the matrix has no inverse, so no torque is applied.
            if (inverse.determinant() != 0) b->applyTorque(inverse.inverse() * t);
            break;
        }
        case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
        // Bullet's torque calls apply the angular factor themselves, but setAngularVelocity does
        // not, so locked axes must be masked here.
        case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor()); break;
    }
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (Refuse("the explosion", std::isfinite(force) && Finite(position) && std::isfinite(radius) &&
                                    std::isfinite(upwardsModifier)))
        return;
    if (isKinematic_ || !state_->body) return;
    const glm::vec3 centre = ToGlm(state_->body->getWorldTransform().getOrigin());
    const float distance = glm::length(centre - position);
    if (radius > 0 && distance >= radius) return;
    // Force 100 and radius 10 on a body 4 units away give 60. The distance is to the real
    // position; `upwardsModifier` bends only the direction. If the body lies along x and the
    // modifier is 3, the direction is (4, 3, 0) / 5 and the push (48, 36, 0).
    const float strength = radius > 0 ? force * (1 - distance / radius) : force;
    glm::vec3 direction = centre - (position - glm::vec3(0, upwardsModifier, 0));
    const float length = glm::length(direction);
    // A body sitting on the apparent centre has no direction to normalise, so it is pushed
    // straight up.
    direction = length > 1e-6f ? direction / length : glm::vec3(0, 1, 0);
    AddForce(direction * strength, mode);
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (Refuse("the position", Finite(position))) return;
    BodyState& s = *state_;
    // Without a Bullet body even a kinematic object takes the direct path below, since no step
    // would pick up the target. A second call before the step replaces the first target.
    if (isKinematic_ && s.body) {
        s.hasTargetPosition = true;
        s.targetPosition = position;
        return;
    }
    GetTransform().SetPosition(position);
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    // A quaternion of nearly zero length is refused too, because it cannot be normalised into a
    // rotation.
    if (Refuse("the rotation", Finite(rotation) && glm::length(rotation) > 1e-6f)) return;
    BodyState& s = *state_;
    if (isKinematic_ && s.body) {
        s.hasTargetRotation = true;
        s.targetRotation = glm::normalize(rotation);
        return;
    }
    GetTransform().SetRotation(glm::normalize(rotation));
}

// Without a Bullet body the answer is false, not asleep.
bool Rigidbody::IsSleeping() const { return state_->body && !state_->body->isActive(); }

void Rigidbody::WakeUp() {
    if (state_->body) state_->body->activate(true);
}

}  // namespace Engine
