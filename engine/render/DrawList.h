#pragma once

#include "engine/render/Frame.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

// Order of the passes within a frame.
enum class RenderPass : std::uint8_t { Sky, Opaque, Outline, Transparent };

// A run of visible items sharing mesh and material: one instanced draw call.
struct DrawBatch {
    RenderPass pass;
    const Mesh* mesh;
    const Material* material;
    std::uint32_t firstInstance;
    std::uint32_t instanceCount;
};

// The visible items of a frame in draw order: opaque kinds grouped by shader kind, material
// and mesh so state changes and draw calls stay few; transparent ones back to front.
struct DrawList {
    std::vector<DrawBatch> batches;
    std::vector<glm::mat4> instances;  // model matrices, indexed by the batches

    // Reuses the vectors' storage, so a steady frame allocates nothing.
    void Build(std::span<const DrawItem> items, glm::vec3 cameraPosition);
    // The shadow casters the camera does not see (culled items) inside the sun's view,
    // batched by mesh alone (a depth pass needs no material): a lamp post just passed still
    // throws its shadow ahead. The visible casters are the opaque batches of the frame's own
    // list (see CastsShadow). Outlines, sky and transparent kinds cast nothing.
    void BuildShadowCasters(std::span<const DrawItem> items, const glm::mat4& lightViewProjection);
    static bool CastsShadow(const Material& material);

private:
    struct Entry {
        RenderPass pass;
        ShaderKind kind;
        std::uintptr_t material;
        std::uintptr_t mesh;
        float depth;
        std::uint32_t item;
    };
    std::vector<Entry> entries_;
};

}  // namespace Engine
