#pragma once

#include <array>
#include <memory>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Engine {

class PhysicsWorld;
class TypeBuilder;

namespace PhysicsDetail {
struct BodyState;
class ContactDispatch;
}  // namespace PhysicsDetail

// How a force or torque is applied.
enum class ForceMode {
    Force,           // mass-dependent, spread over the next step
    Acceleration,    // mass-independent, spread over the next step
    Impulse,         // mass-dependent, at once
    VelocityChange,  // mass-independent, at once
};

template <>
inline constexpr std::array<std::string_view, 4> kEnumNames<ForceMode> = {"Force", "Acceleration", "Impulse",
                                                                           "VelocityChange"};

// A body the simulation moves. Dynamic bodies drive their transform (set it to teleport
// them); kinematic bodies follow their transform (or MovePosition/MoveRotation) and push
// dynamic ones. Its shape is made of the colliders on its object and its descendants
// that have no nearer body. The centre of mass is the transform's origin.
// NaN or infinite inputs are refused with an error-log line and change nothing.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);  // at least 1e-7
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    float Drag() const { return drag_; }  // velocity loss per second, like air resistance
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const glm::vec3& velocity);

    // World-axis force and torque. Nothing happens to a kinematic body.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `position` along the line to the body's centre. Its strength falls
    // linearly from `force` at the centre to 0 at `radius` (no falloff for a radius of 0);
    // nothing beyond the radius. `upwardsModifier` lowers the apparent centre by that many
    // units, so the push also lifts.
    void AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Kinematic: moves there during the next step (pushing what is in the way).
    // Dynamic: teleports there.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    bool IsSleeping() const;
    void WakeUp();

    static void Describe(TypeBuilder& type);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class PhysicsWorld;
    friend class PhysicsDetail::ContactDispatch;  // reads the velocity before the step
    bool Refuse(std::string_view what, bool finite) const;

    std::unique_ptr<PhysicsDetail::BodyState> state_;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    glm::vec3 velocity_{0};         // the starting values, and the values outside play
    glm::vec3 angularVelocity_{0};
};

}  // namespace Engine
