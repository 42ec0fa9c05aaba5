#include "engine/render/Texture.h"

#include "engine/render/detail/Gl.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"

namespace Engine {

Texture::Texture(const Image& image, bool smooth) : texture_(RenderDetail::MakeTexture()), width_(image.width), height_(image.height) {
    if (image.IsEmpty()) throw Error("Texture: the image is empty");
    glBindTexture(GL_TEXTURE_2D, texture_.Id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

std::shared_ptr<Texture> Texture::Placeholder() {
    auto texture = std::make_shared<Texture>(Image(2, 2, {255, 0, 255, 255}), false);
    texture->placeholder_ = true;
    return texture;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    try {
        return std::make_shared<Texture>(Image::Load(path));
    } catch (const Error& error) {
        Log::Error(std::string(error.what()) + "; showing the placeholder texture");
        return Placeholder();
    }
}

}  // namespace Engine
