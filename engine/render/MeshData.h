#pragma once

#include "engine/render/Bounds.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// Triangle mesh on the CPU: one entry per vertex in each attribute array, three indices
// per triangle, counter-clockwise front faces. Kept apart from the GPU copy so geometry
// can be built and checked without a graphics context.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<std::uint32_t> indices;
    Bounds bounds;

    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }

    void RecomputeBounds();
    void SetColor(glm::vec4 color);
    // Empty when the data can be drawn; otherwise what is wrong with it, in one line.
    std::string Validate() const;
};

}  // namespace Engine
