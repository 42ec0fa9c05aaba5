#include "engine/render/RenderResources.h"

namespace Engine {

std::shared_ptr<const SlotMeshes> RenderResources::Meshes(const std::string& key, std::span<const MeshPart> parts) {
    auto found = meshes_.find(key);
    if (found != meshes_.end()) return found->second;
    auto meshes = std::make_shared<SlotMeshes>();
    const std::vector<MeshData> far = BuildSlotMeshes(parts, MeshDetail::Far);
    for (const MeshData& data : BuildSlotMeshes(parts)) {
        std::shared_ptr<Mesh> mesh = data.indices.empty() ? nullptr : Mesh::Create(data, "mesh " + key);
        const MeshData& farData = far[meshes->size()];
        // Worth a second buffer only where it saves a good share of the triangles.
        if (mesh && !mesh->IsPlaceholder() && farData.indices.size() * 4 <= data.indices.size() * 3)
            mesh->SetFarMesh(Mesh::Create(farData, "far mesh " + key));
        meshes->push_back(std::move(mesh));
    }
    return meshes_.emplace(key, std::move(meshes)).first->second;
}

std::shared_ptr<const Texture> RenderResources::LoadTexture(const std::string& path) {
    auto found = textures_.find(path);
    if (found != textures_.end()) return found->second;
    const std::filesystem::path file =
        root_.empty() || std::filesystem::path(path).is_absolute() ? std::filesystem::path(path) : root_ / path;
    return textures_.emplace(path, Texture::Load(file.string())).first->second;
}

}  // namespace Engine
