#include "engine/render/RenderTarget.h"

#include "engine/render/detail/Gl.h"

#include "engine/core/Error.h"

#include <string>

namespace Engine {

RenderTarget::RenderTarget(int width, int height) : size_(width, height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw Error("RenderTarget: size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range");
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    framebuffer_ = RenderDetail::GlFramebuffer(id);
    color_ = RenderDetail::MakeTexture();
    glGenRenderbuffers(1, &id);
    depth_ = RenderDetail::GlRenderbuffer(id);

    glBindTexture(GL_TEXTURE_2D, color_.Id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_.Id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.Id(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.Id());
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw Error("RenderTarget: the framebuffer is incomplete (status " + std::to_string(status) + ")");
}

Image RenderTarget::ReadPixels() const {
    Image image(size_.x, size_.y);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Id());
    // Rows are packed without padding, so they land back to back in the image's pixel array.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}

}  // namespace Engine
