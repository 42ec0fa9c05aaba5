/*
 * Maintains and checks the CPU-side mesh arrays, whose shared length is the number of positions.
 */
#include "engine/render/MeshData.h"

namespace Engine {

void MeshData::RecomputeBounds() {
    bounds = Bounds{};
    for (const auto& p : positions) bounds.Encapsulate(p);
}

// Sizes the colours to the current positions, so positions added later need another call.
void MeshData::SetColor(glm::vec4 color) { colors.assign(positions.size(), color); }

std::string MeshData::Validate() const {
    const std::size_t n = positions.size();
    if (n == 0) return "the mesh has no vertices";
    if (normals.size() != n || uvs.size() != n || colors.size() != n)
        return "the mesh's normal, uv or colour count differs from its " + std::to_string(n) + " positions";
    if (indices.empty() || indices.size() % 3 != 0)
        return "the mesh's index count " + std::to_string(indices.size()) + " is not a positive multiple of 3";
    // Valid indices run from 0 to n - 1: with 4 vertices, 3 passes and 4 is reported.
    for (auto index : indices)
        if (index >= n) return "the mesh's index " + std::to_string(index) + " is out of range";
    return {};
}

}  // namespace Engine
