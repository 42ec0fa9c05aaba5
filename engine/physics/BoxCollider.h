#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// A box of `size` (in the object's scaled local units) around the centre.
class BoxCollider final : public Collider {
public:
    glm::vec3 Size() const { return size_; }
    // Components at or below zero are clamped to a small minimum when the shape is
    // built, with an error-log line; non-finite sizes are refused.
    void SetSize(const glm::vec3& size);

    static void Describe(TypeBuilder& type);

protected:
    void BuildShape(PhysicsDetail::ShapeFactory& factory, const glm::vec3& scale) const override;

private:
    glm::vec3 size_{1};
};

}  // namespace Engine
