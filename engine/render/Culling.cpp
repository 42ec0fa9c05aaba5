#include "engine/render/Culling.h"

namespace Engine {

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix combine into the clip planes (w +- x, w +- y, w +- z).
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (std::size_t i = 0; i < planes_.size(); ++i) {
        planes_[i] /= glm::length(glm::vec3(planes_[i]));
        absNormals_[i] = glm::abs(glm::vec3(planes_[i]));
    }
}

bool Frustum::Intersects(const Bounds& box) const {
    if (box.IsEmpty()) return false;
    // The corner furthest along each plane normal lies |n| . halfSize beyond the centre;
    // if even it is behind a plane, the box is out.
    const glm::vec3 center = (box.min + box.max) * 0.5f, half = (box.max - box.min) * 0.5f;
    for (std::size_t i = 0; i < planes_.size(); ++i)
        if (glm::dot(glm::vec3(planes_[i]), center) + glm::dot(absNormals_[i], half) + planes_[i].w < 0.0f) return false;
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
