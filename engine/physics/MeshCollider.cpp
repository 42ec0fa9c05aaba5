/*
 * Holds a triangle mesh given from code or content and hands it, with the object's scale, to the
 * shape factory.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/detail/BulletBridge.h"

namespace Engine {

void MeshCollider::Describe(TypeBuilder& type) {
    Collider::Describe(type);
    type.Field("vertices", &MeshCollider::vertices_).Field("indices", &MeshCollider::indices_);
}

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // Comes last, so that a shape rebuilt from here on reads both new lists.
    ShapeChanged();
}

void MeshCollider::BuildShape(PhysicsDetail::ShapeFactory& factory, const glm::vec3& scale) const {
    factory.Mesh(vertices_, indices_, scale);
}

}  // namespace Engine
