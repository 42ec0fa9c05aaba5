/*
 * Loads UI textures on demand and caches them by path.
 */
#include "engine/ui/UiTextures.h"

#include "engine/render/Texture.h"

namespace Engine {

const Texture* UiTextures::Get(const std::string& path) {
    if (path.empty()) return nullptr;
    if (auto found = textures_.find(path); found != textures_.end()) return found->second.get();
    const std::filesystem::path given(path);
    const std::filesystem::path file = given.is_absolute() ? given : directory_ / given;
    auto texture = Texture::Load(file.string());
    const Texture* raw = texture.get();
    // The key is the path as given, before the directory is joined, so two spellings of one file
    // load twice.
    textures_.emplace(path, std::move(texture));
    return raw;
}

}  // namespace Engine
