#include "engine/render/DrawList.h"

#include "engine/render/Culling.h"

#include <algorithm>
#include <bit>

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

constexpr std::size_t kFirstTableSize = 64;

}  // namespace

bool DrawList::CastsShadow(const Material& material) {
    const ShaderKind kind = material.Kind();
    return !material.IsTransparent() && kind != ShaderKind::Outline && kind != ShaderKind::Sky &&
           kind != ShaderKind::Particles;
}

void DrawList::BeginGroups() {
    batches.clear();
    instances.clear();
    groups_.clear();
    placed_.clear();
    blended_.clear();
    order_.clear();
    if (table_.empty()) {
        table_.resize(kFirstTableSize);
        tableShift_ = 64 - std::countr_zero(kFirstTableSize);
    }
    std::fill(table_.begin(), table_.end(), 0u);
}

std::uint32_t DrawList::GroupOf(const Material* materialKey, const Mesh* mesh, const Material* drawn) {
    const auto material = reinterpret_cast<std::uintptr_t>(materialKey);
    const auto meshKey = reinterpret_cast<std::uintptr_t>(mesh);
    // Addresses end in zero bits; the top bits of the product mix every bit of both.
    const auto slotOf = [this](std::uintptr_t a, std::uintptr_t b) {
        return static_cast<std::size_t>((std::uint64_t(a) * 0x9E3779B97F4A7C15ull + std::uint64_t(b) * 0xC2B2AE3D27D4EB4Full) >>
                                        tableShift_);
    };
    const std::size_t mask = table_.size() - 1;
    for (std::size_t slot = slotOf(material, meshKey);; slot = (slot + 1) & mask) {
        const std::uint32_t stored = table_[slot];
        if (stored == 0) {
            const auto group = static_cast<std::uint32_t>(groups_.size());
            groups_.push_back({drawn, mesh, material, RenderPass::Opaque, ShaderKind::Lit, 0, 0});
            table_[slot] = group + 1;
            // At most half full, so probes stay short.
            if (groups_.size() * 2 > table_.size()) {
                table_.assign(table_.size() * 2, 0u);
                --tableShift_;
                const std::size_t grownMask = table_.size() - 1;
                for (std::uint32_t g = 0; g < groups_.size(); ++g) {
                    std::size_t s = slotOf(groups_[g].materialKey, reinterpret_cast<std::uintptr_t>(groups_[g].mesh));
                    while (table_[s] != 0) s = (s + 1) & grownMask;
                    table_[s] = g + 1;
                }
            }
            return group;
        }
        const Group& found = groups_[stored - 1];
        if (found.materialKey == material && found.mesh == mesh) return stored - 1;
    }
}

void DrawList::RankGroups() {
    ranked_.resize(groups_.size());
    for (std::uint32_t g = 0; g < groups_.size(); ++g) ranked_[g] = g;
    std::sort(ranked_.begin(), ranked_.end(), [this](std::uint32_t x, std::uint32_t y) {
        const Group& a = groups_[x];
        const Group& b = groups_[y];
        if (a.pass != b.pass) return a.pass < b.pass;
        if (a.kind != b.kind) return a.kind < b.kind;
        if (a.materialKey != b.materialKey) return a.materialKey < b.materialKey;
        return reinterpret_cast<std::uintptr_t>(a.mesh) < reinterpret_cast<std::uintptr_t>(b.mesh);
    });
    rankOf_.resize(groups_.size());
    for (std::uint32_t r = 0; r < ranked_.size(); ++r) rankOf_[ranked_[r]] = r;
}

// The opaque passes' groups in rank order, one batch each, then the transparent items as
// sorted, neighbours of one mesh and material sharing a batch.
void DrawList::EmitGroups(std::span<const DrawItem> items) {
    std::uint32_t placedCount = 0;
    for (std::uint32_t g : ranked_) {
        Group& group = groups_[g];
        group.next = placedCount;
        placedCount += group.count;
    }
    order_.resize(placedCount);
    for (const Placed& p : placed_) order_[groups_[p.group].next++] = p.item;

    instances.reserve(order_.size() + blended_.size());
    std::uint32_t at = 0;
    for (std::uint32_t g : ranked_) {
        const Group& group = groups_[g];
        if (group.count == 0) continue;
        batches.push_back({group.pass, group.mesh, group.material, at, group.count});
        for (const std::uint32_t end = at + group.count; at < end; ++at) instances.push_back(items[order_[at]].model);
    }
    for (const Blended& entry : blended_) {
        const DrawItem& item = items[entry.item];
        DrawBatch* last = batches.empty() ? nullptr : &batches.back();
        if (last && last->pass == RenderPass::Transparent && last->mesh == item.mesh && last->material == item.material)
            ++last->instanceCount;
        else
            batches.push_back({RenderPass::Transparent, item.mesh, item.material,
                               static_cast<std::uint32_t>(instances.size()), 1});
        instances.push_back(item.model);
    }
}

void DrawList::Build(std::span<const DrawItem> items, glm::vec3 cameraPosition) {
    BeginGroups();
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!item.visible || !item.mesh || !item.material) continue;
        const std::size_t known = groups_.size();
        const std::uint32_t g = GroupOf(item.material, item.mesh, item.material);
        Group& group = groups_[g];
        if (groups_.size() != known) {
            group.pass = PassOf(*item.material);
            group.kind = item.material->Kind();
        }
        if (group.pass == RenderPass::Transparent) {
            const glm::vec3 center = glm::vec3(item.model * glm::vec4(item.mesh->LocalBounds().Center(), 1.0f));
            const glm::vec3 offset = center - cameraPosition;
            blended_.push_back({glm::dot(offset, offset), g, i});
        } else {
            ++group.count;
            placed_.push_back({g, i});
        }
    }
    RankGroups();
    for (Blended& entry : blended_) entry.rank = rankOf_[entry.rank];  // held the group until ranked
    // Far first; equal depths by kind, material and mesh (the group's rank), then item.
    std::sort(blended_.begin(), blended_.end(), [](const Blended& a, const Blended& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.item < b.item;
    });
    EmitGroups(items);
}

void DrawList::BuildShadowCasters(std::span<const DrawItem> items, const glm::mat4& lightViewProjection) {
    BeginGroups();
    const Frustum frustum(lightViewProjection);
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (item.visible || !item.mesh || !item.material || !CastsShadow(*item.material)) continue;
        if (!frustum.Intersects(item.bounds)) continue;
        // Grouped by mesh alone; the first item's material names the batch.
        const std::uint32_t g = GroupOf(nullptr, item.mesh, item.material);
        ++groups_[g].count;
        placed_.push_back({g, i});
    }
    RankGroups();
    EmitGroups(items);
}

}  // namespace Engine
