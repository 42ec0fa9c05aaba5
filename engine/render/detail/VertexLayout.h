#pragma once

#include "engine/render/detail/Gl.h"
#include <glm/glm.hpp>

#include <cstddef>

namespace Engine::RenderDetail {

// Attribute locations shared by every shader of the mesh passes.
enum Attribute : GLuint { kPosition = 0, kNormal = 1, kUv = 2, kColor = 3, kModel = 4 /* 4..7, per instance */ };

// Offsets follow a reordering of the fields by themselves, but a changed component count must also
// be changed in the pointer calls.
struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 color;
};

inline void SetMeshVertexAttributes() {
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, color)));
}

// Points the per-instance model matrix at `offset` bytes into the bound instance buffer.
inline void SetInstanceAttributes(std::size_t offset) {
    // A mat4 attribute fills four locations, one column each: with offset 128, column 2 starts at
    // 128 + 2 * 16 = 160.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(kModel + column);
        glVertexAttribPointer(kModel + column, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              reinterpret_cast<const void*>(offset + column * sizeof(glm::vec4)));
        // Steps once per instance instead of once per vertex.
        glVertexAttribDivisor(kModel + column, 1);
    }
}

}  // namespace Engine::RenderDetail
