#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeName.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/BulletBridge.h"

namespace Engine::PhysicsDetail {

float ShapeFactory::Positive(float value, std::string_view field) {
    // NaN fails this comparison too, so it is clamped like a size that is too small.
    if (value >= kMinimumSize) return value;
    Log::Error(std::string(SimpleTypeName(FullTypeName(typeid(collider_)))) + " on '" + collider_.Name() + "': " +
               std::string(field) + " must be positive; clamped to " + std::to_string(kMinimumSize).substr(0, 5) + ".");
    return kMinimumSize;
}

float ShapeFactory::Limited(float value) {
    if (std::isfinite(value) && value <= kMaximumSize) return value;
    if (!reportedSize_)
        Log::Error(std::string(SimpleTypeName(FullTypeName(typeid(collider_)))) + " on '" + collider_.Name() +
                   "': a size (with the object's scale) beyond 1e5; cut to 1e5.");
    reportedSize_ = true;
    return kMaximumSize;
}

void ShapeFactory::Box(const glm::vec3& given) {
    const glm::vec3 halfExtents{Limited(given.x), Limited(given.y), Limited(given.z)};
    shape = std::make_unique<btBoxShape>(ToBt(halfExtents));
    // Bullet's margin lies inside a box's extents; keep it smaller than thin boxes.
    const float smallest = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
    shape->setMargin(std::min(0.04f, smallest * 0.5f));
}

void ShapeFactory::Sphere(float radius) { shape = std::make_unique<btSphereShape>(Limited(radius)); }

void ShapeFactory::Capsule(float givenRadius, float givenCylinder, int axis) {
    const float radius = Limited(givenRadius), cylinder = Limited(givenCylinder);
    switch (axis) {
        case 0: shape = std::make_unique<btCapsuleShapeX>(radius, cylinder); break;
        case 2: shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder); break;
        default: shape = std::make_unique<btCapsuleShape>(radius, cylinder); break;
    }
}

void ShapeFactory::Mesh(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices, const glm::vec3& scale) {
    if (vertices.empty() && indices.empty()) return;  // no mesh given yet
    auto triangles = std::make_unique<btTriangleMesh>();
    const int count = static_cast<int>(vertices.size());
    bool reported = false;
    if (indices.size() % 3 != 0) {
        Log::Error("MeshCollider on '" + collider_.Name() + "': the index count is not a multiple of 3; the rest is skipped.");
        reported = true;
    }
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            if (!reported)
                Log::Error("MeshCollider on '" + collider_.Name() + "': a triangle names a vertex that does not exist; it is skipped.");
            reported = true;
            continue;
        }
        const glm::vec3 corners[] = {vertices[a] * scale, vertices[b] * scale, vertices[c] * scale};
        bool inside = true;
        for (const glm::vec3& corner : corners)
            for (int axis = 0; axis < 3; ++axis) inside = inside && std::abs(corner[axis]) <= kMaximumSize;
        if (!inside) {
            if (!reported)
                Log::Error("MeshCollider on '" + collider_.Name() + "': a vertex (with the object's scale) lies beyond 1e5; its triangle is skipped.");
            reported = true;
            continue;
        }
        triangles->addTriangle(ToBt(corners[0]), ToBt(corners[1]), ToBt(corners[2]));
    }
    if (triangles->getNumTriangles() == 0) {
        Log::Error("MeshCollider on '" + collider_.Name() + "' has no triangles; it takes no part in physics.");
        return;
    }
    shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
    mesh = std::move(triangles);
}

}  // namespace Engine::PhysicsDetail
