#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace Engine {

// Static triangle geometry: `vertices` in the object's local space, `indices` three per
// triangle. A mesh collider never joins a Rigidbody; it is static (or a trigger).
// Triangles with an index out of range are skipped with an error-log line.
class MeshCollider final : public Collider {
public:
    const std::vector<glm::vec3>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<int> indices);

    static void Describe(TypeBuilder& type);

protected:
    void BuildShape(PhysicsDetail::ShapeFactory& factory, const glm::vec3& scale) const override;
    bool CanJoinBody() const override { return false; }

private:
    std::vector<glm::vec3> vertices_;
    std::vector<int> indices_;
};

}  // namespace Engine
