/*
 * Appends parts to one growing mesh, baking each part's transform and tint into its vertices and
 * shifting its indices to match. Add returns the builder for chaining, and Build moves the result
 * out, so it ends the builder's use.
 */
#include "engine/render/MeshBuilder.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <utility>

namespace Engine {

MeshBuilder& MeshBuilder::Add(const MeshData& part, const glm::mat4& transform, glm::vec4 color) {
    // Part indices count from 0, so they are offset by the vertices already merged: with 8
    // present, index 2 becomes 10.
    const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    // The inverse transpose keeps normals perpendicular to their surface under non-uniform scale.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));
    // A mirroring transform turns the winding inside out; flip it back so front faces stay front.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (std::size_t i = 0; i < part.positions.size(); ++i) {
        const glm::vec3 p = glm::vec3(transform * glm::vec4(part.positions[i], 1.0f));
        mesh_.positions.push_back(p);
        mesh_.bounds.Encapsulate(p);
        const glm::vec3 n = i < part.normals.size() ? normalMatrix * part.normals[i] : glm::vec3(0, 1, 0);
        // A zero-length normal cannot be normalised, so it becomes straight up, like a missing
        // one.
        mesh_.normals.push_back(glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec3(0, 1, 0));
        mesh_.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : glm::vec2(0.0f));
        mesh_.colors.push_back((i < part.colors.size() ? part.colors[i] : glm::vec4(1.0f)) * color);
    }
    // Stops before an incomplete last triple: 7 indices give two triangles and the seventh is
    // dropped.
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const auto a = base + part.indices[i], b = base + part.indices[i + 1], c = base + part.indices[i + 2];
        if (mirrored)
            mesh_.indices.insert(mesh_.indices.end(), {a, c, b});
        else
            mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    return *this;
}

MeshData MeshBuilder::Build() && { return std::move(mesh_); }

}  // namespace Engine
