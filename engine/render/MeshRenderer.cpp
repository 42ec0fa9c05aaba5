#include "engine/render/MeshRenderer.h"

#include "engine/core/Error.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Visibility.h"

namespace Engine {

void MeshRenderer::Describe(TypeBuilder& type) {
    type.Field("mesh", &MeshRenderer::mesh).Field("parts", &MeshRenderer::parts).Field("materials", &MeshRenderer::materials);
}

std::span<const MeshPart> MeshRenderer::Parts() const {
    // The span points at the member itself, so it must not outlive this renderer.
    if (parts.empty()) return {&mesh, 1};
    return parts;
}

void MeshRenderer::MeshChanged() {
    key_.clear();
    gpuMeshes_.reset();
    localBounds_.reset();
    worldBoundsKept_ = false;
}

const Bounds& MeshRenderer::LocalBounds() const {
    if (!localBounds_) localBounds_ = PartsBounds(Parts());
    return *localBounds_;
}

const Bounds& MeshRenderer::WorldBounds() const {
    const Transform& transform = GetTransform();
    const std::uint64_t version = transform.WorldVersion();
    if (!worldBoundsKept_ || worldBoundsVersion_ != version) {
        worldBounds_ = LocalBounds().Transformed(transform.LocalToWorld());
        worldBoundsVersion_ = version;
        worldBoundsKept_ = true;
    }
    return worldBounds_;
}

const std::string& MeshRenderer::Key() const {
    if (key_.empty()) key_ = MeshKey(Parts());
    return key_;
}

void MeshRenderer::CheckSlot(std::size_t slot) const {
    if (slot >= SlotCount())
        throw Error("MeshRenderer on '" + Name() + "' has no material slot " + std::to_string(slot) + " (it has " +
                    std::to_string(SlotCount()) + ").");
}

MaterialAsset* MeshRenderer::SlotAsset(std::size_t slot) const {
    return slot < materials.size() ? materials[slot].Get() : nullptr;
}

Material& MeshRenderer::SharedMaterial(std::size_t slot) {
    CheckSlot(slot);
    if (MaterialAsset* asset = SlotAsset(slot)) return asset->Shared();
    // One fallback serves all slots without an asset, so changing it through one slot changes the
    // others.
    if (!fallback_) fallback_ = std::make_unique<Material>(ShaderKind::Lit);
    return *fallback_;
}

Material& MeshRenderer::MaterialInstance(std::size_t slot) {
    CheckSlot(slot);
    // Growing moves only the owning pointers; references to instances handed out earlier stay
    // valid.
    if (instances_.size() < SlotCount()) instances_.resize(SlotCount());
    if (!instances_[slot]) instances_[slot] = std::make_unique<Material>(SharedMaterial(slot));
    return *instances_[slot];
}

bool MeshRenderer::HasMaterialInstance(std::size_t slot) const { return slot < instances_.size() && instances_[slot]; }

Material& MeshRenderer::DrawnMaterial(std::size_t slot) { return Drawn(slot).material; }

MeshRenderer::DrawnSlot MeshRenderer::Drawn(std::size_t slot) {
    MaterialAsset* asset = SlotAsset(slot);  // null past the slots
    if (HasMaterialInstance(slot)) return {*instances_[slot], asset};
    if (asset) return {asset->Shared(), asset};
    return {SharedMaterial(slot), nullptr};  // checks the slot
}

}  // namespace Engine
