#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// A walking capsule that the simulation does not push: it moves only when told to,
// sliding along what it meets and stopping at walls. Other bodies and triggers meet it
// like a kinematic body. `height` includes the hemispheres; `center` offsets the capsule
// from the object's origin.
class CharacterController final : public Collider {
public:
    CharacterController();

    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    // Surfaces steeper than this (degrees from horizontal) count as walls, not ground.
    float slopeLimit = 45;
    // Gap kept between the capsule and what it touches.
    float skinWidth = 0.02f;

    // Moves by `displacement`, sliding along obstacles. Returns whether it hit anything.
    bool Move(const glm::vec3& displacement);
    // Walks at `speed` units per second (its y is ignored) for this frame's delta time,
    // falling under gravity when not grounded. Returns IsGrounded().
    bool SimpleMove(const glm::vec3& speed);

    bool IsGrounded() const { return grounded_; }
    // Actual movement per second of the last move.
    glm::vec3 Velocity() const { return velocity_; }

    static void Describe(TypeBuilder& type);

protected:
    void BuildShape(PhysicsDetail::ShapeFactory& factory, const glm::vec3& scale) const override;
    bool CanJoinBody() const override { return false; }

private:
    float radius_ = 0.5f;
    float height_ = 2;
    bool grounded_ = false;
    float fallSpeed_ = 0;
    bool refusalReported_ = false;  // a bad move is said once, not every frame it repeats
    glm::vec3 velocity_{0};
};

}  // namespace Engine
