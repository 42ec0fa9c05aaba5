#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace Engine {

class Texture;

// Textures of UI images by file path, loaded on first draw (a graphics context is
// current then) and shared by every image naming the same file. Relative paths are
// resolved against the directory set here. Release before the graphics context goes.
class UiTextures {
public:
    void SetDirectory(std::filesystem::path directory) { directory_ = std::move(directory); }
    const std::filesystem::path& Directory() const { return directory_; }

    // Null for an empty path; the magenta placeholder (and one error line) for a file
    // that cannot be loaded.
    const Texture* Get(const std::string& path);
    void Release() { textures_.clear(); }

private:
    std::filesystem::path directory_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

}  // namespace Engine
