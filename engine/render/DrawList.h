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
    // list (see CastsShadow). Outlines, sky and transparent kinds cast nothing. Runs after
    // CullItems, whose world boxes it reads.
    void BuildShadowCasters(std::span<const DrawItem> items, const glm::mat4& lightViewProjection);
    static bool CastsShadow(const Material& material);

private:
    // The items of one frame sharing pass, material and mesh: one batch in the end. Ordering
    // a few dozen groups and placing each item into its group costs less than sorting every
    // item, and keeps each group's items in item order without comparing them.
    struct Group {
        const Material* material;    // drawn: for casters, the material of the first item
        const Mesh* mesh;
        std::uintptr_t materialKey;  // ordering: materials and meshes by address within a kind
        RenderPass pass;
        ShaderKind kind;
        std::uint32_t count;  // items of an opaque pass
        std::uint32_t next;   // while placing: where the group's next item goes
    };
    struct Placed {
        std::uint32_t group;
        std::uint32_t item;
    };
    struct Blended {
        float depth;  // squared distance from the camera
        std::uint32_t rank;  // of its group in draw order
        std::uint32_t item;
    };

    void BeginGroups();
    std::uint32_t GroupOf(const Material* materialKey, const Mesh* mesh, const Material* drawn);
    void RankGroups();
    void EmitGroups(std::span<const DrawItem> items);

    std::vector<Group> groups_;
    std::vector<std::uint32_t> table_;  // open addressing by material and mesh: group + 1, 0 free
    int tableShift_ = 0;                // 64 - log2 of the table's size
    std::vector<std::uint32_t> ranked_;  // groups in draw order
    std::vector<std::uint32_t> rankOf_;  // position of each group in ranked_
    std::vector<Placed> placed_;         // items of the opaque passes, in item order
    std::vector<Blended> blended_;       // transparent items
    std::vector<std::uint32_t> order_;   // items of the opaque passes in draw order
};

}  // namespace Engine
