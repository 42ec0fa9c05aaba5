#include "engine/render/detail/SceneBuffers.h"

#include "engine/core/Error.h"

#include <algorithm>
#include <string>

namespace Engine::RenderDetail {
namespace {

GlFramebuffer NewFramebuffer() {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    return GlFramebuffer(id);
}

GlRenderbuffer NewRenderbuffer() {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    return GlRenderbuffer(id);
}

// Checks the framebuffer currently bound. The status is read before unbinding, since afterwards it
// would describe framebuffer 0, and unbinding comes before the throw so that a failure doesn't
// leave the broken one bound.
void CheckComplete(const char* what) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw Error(std::string(what) + ": the framebuffer is incomplete (status " + std::to_string(status) + ")");
}

}  // namespace

MultisampleBuffer::MultisampleBuffer(glm::ivec2 size, int samples)
    : size_(size), samples_(samples), framebuffer_(NewFramebuffer()), color_(NewRenderbuffer()), depth_(NewRenderbuffer()) {
    glBindRenderbuffer(GL_RENDERBUFFER, color_.Id());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_.Id());
    // Depth must have the same sample count and size as colour; mixed sample counts make the
    // framebuffer incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_.Id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.Id());
    CheckComplete("MultisampleBuffer");
}

void MultisampleBuffer::Resolve(GLuint target) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.Id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // Source and target rectangles match because a multisample resolve can't scale. Only colour is
    // copied, so the target's depth stays as it was.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::ShadowMap(int resolution) : resolution_(resolution), framebuffer_(NewFramebuffer()), depth_(MakeTexture()) {
    glBindTexture(GL_TEXTURE_2D, depth_.Id());
    // A 24-bit depth texture is uploaded as unsigned ints: OpenGL ES (WebGL 2) accepts no
    // other type for it, and desktop OpenGL takes the same.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.Id(), 0);
    // The plural form: OpenGL ES has no glDrawBuffer.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    CheckComplete("ShadowMap");
}

int SceneSampleCount() {
    GLint most = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // At most 4 samples, fewer if the driver allows less: a limit of 8 gives 4, a limit of 2 gives
    // 2.
    return std::clamp(static_cast<int>(most), 1, 4);
}

}  // namespace Engine::RenderDetail
