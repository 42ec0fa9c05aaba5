#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/MeshDescription.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

// A described mesh on the GPU: one mesh per material slot (null where no part uses it).
using SlotMeshes = std::vector<std::shared_ptr<Mesh>>;

// GPU meshes and textures built from content, shared by every renderer with the same
// description or file. Needs the graphics context current while it builds or dies.
class RenderResources {
public:
    std::shared_ptr<const SlotMeshes> Meshes(const std::string& key, std::span<const MeshPart> parts);
    // A file that cannot be read logs one error and gives the magenta placeholder, once.
    // Relative paths are taken from the content root when one is set.
    std::shared_ptr<const Texture> LoadTexture(const std::string& path);
    void SetContentRoot(std::filesystem::path root) { root_ = std::move(root); }
    std::size_t MeshCount() const { return meshes_.size(); }

private:
    std::unordered_map<std::string, std::shared_ptr<const SlotMeshes>> meshes_;
    std::unordered_map<std::string, std::shared_ptr<const Texture>> textures_;
    std::filesystem::path root_;
};

}  // namespace Engine
