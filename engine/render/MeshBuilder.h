#pragma once

#include "engine/render/MeshData.h"

#include <glm/glm.hpp>

namespace Engine {

// Merges primitives into one mesh, each placed by its own local transform and tinted by
// its own vertex colour, so a house or a tree is one draw instead of a dozen.
class MeshBuilder {
public:
    MeshBuilder& Add(const MeshData& part, const glm::mat4& transform = glm::mat4(1.0f),
                     glm::vec4 color = glm::vec4(1.0f));
    const MeshData& Data() const { return mesh_; }
    MeshData Build() &&;

private:
    MeshData mesh_;
};

}  // namespace Engine
