#pragma once

#include "engine/render/FontLibrary.h"
#include "engine/render/UiLayer.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

namespace Engine {

// The UI shader works out rounded corners and fills per pixel from these, so a rectangle
// stays four vertices whatever its shape.
struct UiVertex {
    glm::vec2 position;  // screen pixels
    glm::vec2 uv;
    glm::vec4 color;     // alpha already multiplied in
    glm::vec2 local;     // pixels from the rectangle's centre
    glm::vec2 halfSize;
    glm::vec4 radii;     // bottom-left, bottom-right, top-right, top-left
    glm::vec4 params;    // x: 1 for text, y: fill mode, z: fill amount, w: 1 when reversed
    float depth;         // UiRect::depth
};

// One draw call: a run of elements sampling the same texture (null texture and no atlas
// means plain colour).
struct UiBatch {
    const Texture* texture = nullptr;
    const FontAtlas* atlas = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool depthTested = false;  // world-space elements, drawn with the 3D image
};

// Turns a UI layer into vertex and index data on the CPU, reusing its storage frame to frame.
class UiGeometry {
public:
    // Text larger than any atlas is drawn from the largest one, scaled up. Throws
    // Engine::Error when text needs a font file that cannot be read.
    void Build(const UiLayer& layer, FontLibrary& fonts);

    std::span<const UiVertex> Vertices() const { return vertices_; }
    std::span<const std::uint32_t> Indices() const { return indices_; }
    const std::vector<UiBatch>& Batches() const { return batches_; }

private:
    // What one quad shares by all four corners, beside its two corners and uv corners.
    struct QuadStyle {
        glm::vec4 color;
        glm::vec2 center;
        glm::vec2 halfSize;
        glm::vec4 radii;
        glm::vec4 params;
    };
    // Growing a vector would zero each new vertex only for AddQuad to overwrite it: a
    // screen of text is thousands of quads a frame. This allocator leaves them unset.
    template <class T>
    struct UnsetOnGrowth : std::allocator<T> {
        template <class U>
        struct rebind {
            using other = UnsetOnGrowth<U>;
        };
        UnsetOnGrowth() = default;
        template <class U>
        UnsetOnGrowth(const UnsetOnGrowth<U>&) noexcept {}
        template <class U>
        void construct(U* at) noexcept {
            ::new (static_cast<void*>(at)) U;
        }
        template <class U, class... Args>
        void construct(U* at, Args&&... args) {
            ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
        }
    };

    void AddRect(const UiRect& rect);
    void AddText(const UiText& text, FontLibrary& fonts);
    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const QuadStyle& style);
    void UseSource(const Texture* texture, const FontAtlas* atlas, float depth);

    std::vector<UiVertex, UnsetOnGrowth<UiVertex>> vertices_;
    std::vector<std::uint32_t, UnsetOnGrowth<std::uint32_t>> indices_;
    std::vector<UiBatch> batches_;
    float depth_ = -1.0f;  // of the element being added
};

}  // namespace Engine
