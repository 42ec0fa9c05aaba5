#include "engine/render/FarMeshes.h"

namespace Engine {

void UseFarMeshes(std::span<DrawItem> items, glm::vec3 eye, float distance) {
    const float reach = distance * distance;
    for (DrawItem& item : items) {
        if (!item.mesh || item.bounds.IsEmpty()) continue;
        const Mesh& far = item.mesh->FarMesh();
        if (&far == item.mesh) continue;
        const glm::vec3 gap = eye - glm::clamp(eye, item.bounds.min, item.bounds.max);
        if (glm::dot(gap, gap) > reach) item.mesh = &far;
    }
}

}  // namespace Engine
