#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// A capsule around the centre along a local axis (direction 0 = X, 1 = Y, 2 = Z).
// `height` is the whole length, hemispheres included; it never gets shorter than 2 radii.
class CapsuleCollider final : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    int Direction() const { return direction_; }
    void SetDirection(int axis);

    static void Describe(TypeBuilder& type);

protected:
    void BuildShape(PhysicsDetail::ShapeFactory& factory, const glm::vec3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace Engine
