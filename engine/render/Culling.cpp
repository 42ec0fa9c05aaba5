#include "engine/render/Culling.h"

#include <cmath>

namespace Engine {

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix combine into the clip planes (w +- x, w +- y, w +- z).
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    std::array<glm::vec4, 8> planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1,
                                       row3 + row2, row3 - row2, glm::vec4(0, 0, 0, 1), glm::vec4(0, 0, 0, 1)};
    for (std::size_t i = 0; i < 6; ++i) planes[i] /= glm::length(glm::vec3(planes[i]));
    for (std::size_t i = 0; i < planes.size(); ++i) {
        Lanes& l = lanes_[i / 4];
        const std::size_t lane = i % 4;
        l.nx[lane] = planes[i].x, l.ny[lane] = planes[i].y, l.nz[lane] = planes[i].z, l.d[lane] = planes[i].w;
        l.ax[lane] = std::abs(planes[i].x), l.ay[lane] = std::abs(planes[i].y), l.az[lane] = std::abs(planes[i].z);
    }
}

std::size_t CullItems(std::span<DrawItem> items, const glm::mat4& viewProjection) {
    const Frustum frustum(viewProjection);
    std::size_t visible = 0;
    for (auto& item : items) {
        item.bounds = item.mesh ? item.mesh->LocalBounds().Transformed(item.model) : Bounds{};
        item.visible = item.material && frustum.Intersects(item.bounds);
        visible += item.visible ? 1 : 0;
    }
    return visible;
}

}  // namespace Engine
