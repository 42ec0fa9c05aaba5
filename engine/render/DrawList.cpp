/*
 * Turns draw items into instanced batches, either for the camera's view (Build) or for casters
 * outside it (BuildShadowCasters). Both collect entries, sort them so that items able to share a
 * draw become neighbours, then merge neighbours into batches that index `instances`. Both refill
 * the same vectors, so a list holds one result at a time. The items' `visible` flags must be set
 * first, as CullItems does.
 */
#include "engine/render/DrawList.h"

#include "engine/render/Culling.h"

#include <algorithm>

namespace Engine {
namespace {

// The order of the tests matters: a sky material stays in the sky pass even if transparent, and a
// transparent outline goes with the transparent items.
RenderPass PassOf(const Material& material) {
    if (material.Kind() == ShaderKind::Sky) return RenderPass::Sky;
    if (material.IsTransparent()) return RenderPass::Transparent;
    if (material.Kind() == ShaderKind::Outline) return RenderPass::Outline;
    return RenderPass::Opaque;
}

}  // namespace

bool DrawList::CastsShadow(const Material& material) {
    const ShaderKind kind = material.Kind();
    return !material.IsTransparent() && kind != ShaderKind::Outline && kind != ShaderKind::Sky &&
           kind != ShaderKind::Particles;
}

void DrawList::Build(std::span<const DrawItem> items, glm::vec3 cameraPosition) {
    batches.clear();
    instances.clear();
    entries_.clear();

    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!item.visible || !item.mesh || !item.material) continue;
        const auto pass = PassOf(*item.material);
        float depth = 0.0f;
        if (pass == RenderPass::Transparent) {
            const glm::vec3 center = glm::vec3(item.model * glm::vec4(item.mesh->LocalBounds().Center(), 1.0f));
            const glm::vec3 offset = center - cameraPosition;
            // The squared distance sorts the same way as the distance and saves a root. Other
            // passes keep depth 0, as they do not sort by it.
            depth = glm::dot(offset, offset);
        }
        entries_.push_back({pass, item.material->Kind(), reinterpret_cast<std::uintptr_t>(item.material),
                            reinterpret_cast<std::uintptr_t>(item.mesh), depth, i});
    }

    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.pass != b.pass) return a.pass < b.pass;
        if (a.pass == RenderPass::Transparent && a.depth != b.depth) return a.depth > b.depth;  // far first
        if (a.kind != b.kind) return a.kind < b.kind;
        // Addresses serve only to bring equal materials and meshes together; their order has no
        // meaning.
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        // The item index settles ties, so equal entries keep their order although std::sort is not
        // stable.
        return a.item < b.item;
    });

    instances.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        const DrawItem& item = items[entry.item];
        const auto pass = entry.pass;
        // Only the last batch is compared, so the sorted order survives. Transparent items with
        // meshes A A B A and one material give three batches, starting at instances 0, 2 and 3.
        if (!batches.empty() && batches.back().mesh == item.mesh && batches.back().material == item.material &&
            batches.back().pass == pass) {
            ++batches.back().instanceCount;
        } else {
            batches.push_back({pass, item.mesh, item.material, static_cast<std::uint32_t>(instances.size()), 1});
        }
        instances.push_back(item.model);
    }
}

void DrawList::BuildShadowCasters(std::span<const DrawItem> items, const glm::mat4& lightViewProjection) {
    batches.clear();
    instances.clear();
    entries_.clear();
    const Frustum frustum(lightViewProjection);
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        // Items the camera sees are skipped here, since Build already lists them.
        if (item.visible || !item.mesh || !item.material || !CastsShadow(*item.material)) continue;
        if (!frustum.Intersects(item.mesh->LocalBounds().Transformed(item.model))) continue;
        // Only mesh and item count in the sort below; the other values are fillers.
        entries_.push_back({RenderPass::Opaque, ShaderKind::Lit, 0, reinterpret_cast<std::uintptr_t>(item.mesh), 0.0f, i});
    }
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.mesh != b.mesh ? a.mesh < b.mesh : a.item < b.item;
    });
    instances.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        const DrawItem& item = items[entry.item];
        // Items with different materials can share a batch, which carries the material of its
        // first item only.
        if (!batches.empty() && batches.back().mesh == item.mesh)
            ++batches.back().instanceCount;
        else
            batches.push_back({RenderPass::Opaque, item.mesh, item.material, static_cast<std::uint32_t>(instances.size()), 1});
        instances.push_back(item.model);
    }
}

}  // namespace Engine
