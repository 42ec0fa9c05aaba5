#pragma once

#include "engine/render/detail/GlObject.h"

#include "engine/render/detail/Gl.h"

#include <glm/glm.hpp>

namespace Engine::RenderDetail {

// Multisampled colour and depth the 3D pass draws into; Resolve averages the samples into
// a plain framebuffer (the grading pass reads that one's texture).
class MultisampleBuffer {
public:
    // Throws Engine::Error when the driver cannot build it.
    MultisampleBuffer(glm::ivec2 size, int samples);
    GLuint Framebuffer() const { return framebuffer_.Id(); }
    glm::ivec2 Size() const { return size_; }
    int Samples() const { return samples_; }
    void Resolve(GLuint target) const;

private:
    glm::ivec2 size_;
    int samples_;
    GlFramebuffer framebuffer_;
    GlRenderbuffer color_;
    GlRenderbuffer depth_;
};

// The sun's depth from its own view; sampled with hardware comparison, so a bilinear tap
// already gives a 2 x 2 filtered answer.
class ShadowMap {
public:
    explicit ShadowMap(int resolution);
    GLuint Framebuffer() const { return framebuffer_.Id(); }
    GLuint Texture() const { return depth_.Id(); }
    int Resolution() const { return resolution_; }

private:
    int resolution_;
    GlFramebuffer framebuffer_;
    GlTexture depth_;
};

// Samples up to 4 where the driver offers them: 1 means no multisampling.
int SceneSampleCount();

}  // namespace Engine::RenderDetail
