#include "engine/render/FarMeshes.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void UseFarMeshes(std::span<DrawItem> items, glm::vec3 eye, float distance) {
    for (DrawItem& item : items) {
        if (!item.mesh) continue;
        const Mesh& far = item.mesh->FarMesh();
        if (&far == item.mesh) continue;
        // The mesh's bounding sphere, scaled by the largest axis of the model.
        const Bounds& local = item.mesh->LocalBounds();
        const glm::vec3 centre = glm::vec3(item.model * glm::vec4(local.Center(), 1.0f));
        const glm::mat3 axes(item.model);
        const float scale = std::sqrt(std::max({glm::dot(axes[0], axes[0]), glm::dot(axes[1], axes[1]),
                                                glm::dot(axes[2], axes[2])}));
        const float radius = 0.5f * glm::length(local.max - local.min) * scale;
        if (glm::distance(eye, centre) - radius > distance) item.mesh = &far;
    }
}

}  // namespace Engine
