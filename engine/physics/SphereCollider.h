#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// A sphere around the centre; the largest axis of the object's scale scales the radius.
class SphereCollider final : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    static void Describe(TypeBuilder& type);

protected:
    void BuildShape(PhysicsDetail::ShapeFactory& factory, const glm::vec3& scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace Engine
