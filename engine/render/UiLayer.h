#pragma once

#include "engine/render/FontLibrary.h"
#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <string>
#include <variant>
#include <vector>

namespace Engine {

// How much of a rectangle a fill amount below 1 shows: from the left (horizontal), the
// bottom (vertical) or clockwise from twelve o'clock (radial); `fillReversed` starts at
// the other end (counter-clockwise for radial).
enum class FillMode { Whole, Horizontal, Vertical, Radial };

// Solid or textured rectangle in screen pixels, origin bottom-left, y up.
struct UiRect {
    glm::vec2 position{0.0f};  // bottom-left corner
    glm::vec2 size{0.0f};
    glm::vec4 color{1.0f};
    const Texture* texture = nullptr;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // u min, v min, u max, v max
    // Per-corner radii in pixels: bottom-left, bottom-right, top-right, top-left.
    glm::vec4 cornerRadii{0.0f};
    FillMode fillMode = FillMode::Whole;
    float fillAmount = 1.0f;
    bool fillReversed = false;
    float alpha = 1.0f;
    // World-space canvases: the window depth (0 near, 1 far) the element is tested at
    // against the 3D image, so a character in front hides it. Negative: drawn over it all.
    float depth = -1.0f;
};

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

// Text placed in a rectangle by its alignment; '\n' breaks lines.
struct UiText {
    std::string text;
    glm::vec2 position{0.0f};  // bottom-left corner of the layout rectangle
    glm::vec2 size{0.0f};
    float fontSize = 24.0f;
    FontStyle style = FontStyle::Regular;
    glm::vec4 color{1.0f};
    HorizontalAlign horizontal = HorizontalAlign::Center;
    VerticalAlign vertical = VerticalAlign::Middle;
    float alpha = 1.0f;
    float depth = -1.0f;  // as UiRect::depth
    bool shrinkToFit = false;  // a line wider than `size.x` lowers the font size until it fits
};

// The 2D elements of one frame, drawn over the 3D image in the order added.
class UiLayer {
public:
    using Element = std::variant<UiRect, UiText>;

    void Add(UiRect rect) { elements_.emplace_back(std::move(rect)); }
    void Add(UiText text) { elements_.emplace_back(std::move(text)); }
    void Clear() { elements_.clear(); }
    const std::vector<Element>& Elements() const { return elements_; }

private:
    std::vector<Element> elements_;
};

}  // namespace Engine
