#include "engine/render/Culling.h"

namespace Engine {

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix combine into the clip planes (w +- x, w +- y, w +- z).
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (auto& plane : planes_) plane /= glm::length(glm::vec3(plane));
}

bool Frustum::Intersects(const Bounds& box) const {
    if (box.IsEmpty()) return false;
    for (const auto& plane : planes_) {
        // The corner furthest along the plane normal; if even it is behind, the box is out.
        const glm::vec3 n(plane);
        const glm::vec3 corner(n.x >= 0 ? box.max.x : box.min.x, n.y >= 0 ? box.max.y : box.min.y,
                               n.z >= 0 ? box.max.z : box.min.z);
        if (glm::dot(n, corner) + plane.w < 0.0f) return false;
    }
    return true;
}

std::size_t CullItems(std::span<DrawItem> items, const glm::mat4& viewProjection) {
    const Frustum frustum(viewProjection);
    std::size_t visible = 0;
    for (auto& item : items) {
        item.visible = item.mesh && item.material && frustum.Intersects(item.mesh->LocalBounds().Transformed(item.model));
        visible += item.visible ? 1 : 0;
    }
    return visible;
}

}  // namespace Engine
