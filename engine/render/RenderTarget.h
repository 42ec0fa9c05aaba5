#pragma once

#include "engine/render/Image.h"
#include "engine/render/detail/GlObject.h"

#include <glm/glm.hpp>

namespace Engine {

// An offscreen framebuffer: RGBA8 colour plus depth. Needs a current graphics context.
class RenderTarget {
public:
    RenderTarget(int width, int height);

    glm::ivec2 Size() const { return size_; }
    unsigned Framebuffer() const { return framebuffer_.Id(); }
    unsigned ColorTexture() const { return color_.Id(); }
    // The pixels as drawn, bottom row first.
    Image ReadPixels() const;

private:
    glm::ivec2 size_;
    RenderDetail::GlFramebuffer framebuffer_;
    RenderDetail::GlTexture color_;
    RenderDetail::GlRenderbuffer depth_;
};

}  // namespace Engine
