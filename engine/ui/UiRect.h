#pragma once

#include <glm/glm.hpp>

namespace Engine {

// An axis-aligned rectangle in screen pixels, origin bottom-left, y up.
struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    // Half-open on the far edges, so two rectangles that touch never both contain a point.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y; }
    bool operator==(const ScreenRect&) const = default;
};

// The 2D placement a parent hands its children: p -> offset + scale * p. Transform scales
// on UI objects compose through it, so a scaled panel scales its contents with it.
struct UiMapping {
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};

    glm::vec2 Apply(glm::vec2 p) const { return offset + scale * p; }
    ScreenRect Apply(const ScreenRect& r) const {
        const glm::vec2 a = Apply(r.min), b = Apply(r.Max());
        const glm::vec2 lo = glm::min(a, b);
        return {lo, glm::abs(b - a)};
    }
    // This mapping after scaling by `s` about `pivot` (in the unmapped space).
    UiMapping ScaledAbout(glm::vec2 pivot, glm::vec2 s) const { return {Apply(pivot - s * pivot), scale * s}; }
};

}  // namespace Engine
