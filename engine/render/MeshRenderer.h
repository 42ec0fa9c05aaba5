#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshDescription.h"
#include "engine/render/RenderResources.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// Draws a mesh described as data at the object's placement. The mesh is either the one
// primitive in `mesh` or, when `parts` is not empty, the parts merged (a house of boxes
// and cones); each part picks a slot of `materials`.
class MeshRenderer : public Component {
public:
    MeshPart mesh;
    std::vector<MeshPart> parts;
    std::vector<Ref<MaterialAsset>> materials;

    static void Describe(TypeBuilder& type);

    std::span<const MeshPart> Parts() const;
    // Code that edits `mesh` or `parts` after the first frame calls this so the GPU mesh
    // is looked up again.
    void MeshChanged();
    const std::string& Key() const;

    // One slot per entry of `materials`, at least one.
    std::size_t SlotCount() const { return materials.empty() ? 1 : materials.size(); }
    // The material asset's material, shared with every renderer naming that asset; for a
    // slot without an asset, a plain lit white material of this renderer. Throws
    // Engine::Error for a slot past SlotCount().
    Material& SharedMaterial(std::size_t slot = 0);
    // This renderer's own copy, made from the shared material on first call; drawn
    // instead of the shared one from then on.
    Material& MaterialInstance(std::size_t slot = 0);
    bool HasMaterialInstance(std::size_t slot = 0) const;
    // The instance when there is one, else the shared material.
    Material& DrawnMaterial(std::size_t slot);
    MaterialAsset* SlotAsset(std::size_t slot) const;

    // The mesh's box in the object's own space, kept until MeshChanged.
    const Bounds& LocalBounds() const;
    // LocalBounds placed in the world, kept while neither the mesh nor the world placement
    // changes: the props of a street stand still, and their boxes are asked for every frame.
    const Bounds& WorldBounds() const;

    // In a camera's view at the last visibility pass (VisibilityService), for a renderer
    // on an object with a visibility hook.
    bool IsVisible() const { return visible_; }

private:
    friend class SceneFrameBuilder;
    friend class VisibilityService;

    void CheckSlot(std::size_t slot) const;
    // DrawnMaterial with the slot's asset, which the frame builder also needs: one lookup.
    struct DrawnSlot {
        Material& material;
        MaterialAsset* asset;
    };
    DrawnSlot Drawn(std::size_t slot);

    std::vector<std::unique_ptr<Material>> instances_;
    std::unique_ptr<Material> fallback_;
    mutable std::string key_;
    std::weak_ptr<const SlotMeshes> gpuMeshes_;
    const SlotMeshes* gpuMeshesView_ = nullptr;  // what gpuMeshes_ holds while it has not expired
    mutable std::optional<Bounds> localBounds_;
    mutable Bounds worldBounds_;
    mutable std::uint64_t worldBoundsVersion_ = 0;  // the transform's WorldVersion it was placed for
    mutable bool worldBoundsKept_ = false;
    bool visible_ = false;
    long visibleFrame_ = -1;
    // VisibilityService's verdict on whether the object has visibility hooks, and what it
    // was made from: the service's knowledge and the object's components.
    mutable bool hasVisibilityHooks_ = true;
    mutable std::uint64_t hooksCheckedLearned_ = ~std::uint64_t(0);
    mutable std::size_t hooksCheckedCount_ = 0;
    mutable const Component* hooksCheckedLast_ = nullptr;
};

}  // namespace Engine
