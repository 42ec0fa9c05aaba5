#include "engine/render/detail/GlObject.h"

#include "engine/render/detail/Gl.h"

#include <type_traits>

namespace Engine::RenderDetail {

static_assert(std::is_same_v<GlName, GLuint>, "GlName must be GLuint");

void DeleteBuffer(GlName id) { glDeleteBuffers(1, &id); }
void DeleteVertexArray(GlName id) { glDeleteVertexArrays(1, &id); }
void DeleteTexture(GlName id) { glDeleteTextures(1, &id); }
void DeleteFramebuffer(GlName id) { glDeleteFramebuffers(1, &id); }
void DeleteRenderbuffer(GlName id) { glDeleteRenderbuffers(1, &id); }
// Programs are deleted by value, one at a time, not through an array.
void DeleteProgram(GlName id) { glDeleteProgram(id); }

GlBuffer MakeBuffer() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return GlBuffer(id);
}
GlVertexArray MakeVertexArray() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return GlVertexArray(id);
}
GlTexture MakeTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return GlTexture(id);
}

}  // namespace Engine::RenderDetail
