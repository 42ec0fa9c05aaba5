#pragma once

#include "engine/render/Image.h"
#include "engine/render/detail/GlObject.h"

#include <memory>
#include <string>

namespace Engine {

// An RGBA texture on the GPU. Needs a current graphics context to create and destroy.
class Texture {
public:
    explicit Texture(const Image& image, bool smooth = true);

    // A file that cannot be loaded logs one error line and gives the magenta placeholder,
    // so a missing asset shows up on screen instead of stopping the game.
    static std::shared_ptr<Texture> Load(const std::string& path);
    static std::shared_ptr<Texture> Placeholder();

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsPlaceholder() const { return placeholder_; }
    unsigned Id() const { return texture_.Id(); }

private:
    RenderDetail::GlTexture texture_;
    int width_ = 0;
    int height_ = 0;
    bool placeholder_ = false;
};

}  // namespace Engine
