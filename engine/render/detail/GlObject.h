#pragma once

#include <cstdint>
#include <utility>

namespace Engine::RenderDetail {

// A GL object name. The same type as GLuint (GlObject.cpp checks), spelled without the GL
// header so that public render headers holding GL objects do not hand it to every includer.
using GlName = std::uint32_t;

// Owns one GL name and deletes it with the matching glDelete*; move-only, like unique_ptr.
template <void (*Delete)(GlName)>
class GlObject {
public:
    GlObject() = default;
    explicit GlObject(GlName id) : id_(id) {}
    ~GlObject() { Reset(); }
    GlObject(GlObject&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    GlObject& operator=(GlObject&& other) noexcept {
        if (this != &other) {
            Reset();
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;

    GlName Id() const { return id_; }
    void Reset() {
        if (id_ != 0) Delete(id_);
        id_ = 0;
    }

private:
    GlName id_ = 0;
};

void DeleteBuffer(GlName id);
void DeleteVertexArray(GlName id);
void DeleteTexture(GlName id);
void DeleteFramebuffer(GlName id);
void DeleteRenderbuffer(GlName id);
void DeleteProgram(GlName id);

using GlBuffer = GlObject<DeleteBuffer>;
using GlVertexArray = GlObject<DeleteVertexArray>;
using GlTexture = GlObject<DeleteTexture>;
using GlFramebuffer = GlObject<DeleteFramebuffer>;
using GlRenderbuffer = GlObject<DeleteRenderbuffer>;
using GlProgram = GlObject<DeleteProgram>;

GlBuffer MakeBuffer();
GlVertexArray MakeVertexArray();
GlTexture MakeTexture();

}  // namespace Engine::RenderDetail
