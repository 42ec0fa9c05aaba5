/*
 * Turns an image into a single UiRect for the UI layer: placement, depth and alpha come from the
 * GraphicDraw, while colour, texture, fill and corners come from the image's own fields.
 */
#include "engine/ui/CanvasImage.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/UiLayer.h"
#include "engine/ui/UiTextures.h"

#include <algorithm>

namespace Engine {

void CanvasImage::Describe(TypeBuilder& type) {
    Graphic::Describe(type);
    type.Field("sprite", &CanvasImage::sprite_)
        .Field("fillMethod", &CanvasImage::fillMethod_)
        .Field("fillAmount", &CanvasImage::fillAmount_)
        .Field("fillReversed", &CanvasImage::fillReversed_)
        .Field("cornerRadii", &CanvasImage::cornerRadii_);
}

void CanvasImage::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void CanvasImage::AppendTo(UiLayer& layer, const GraphicDraw& draw, UiTextures& textures) const {
    UiRect rect;
    rect.position = draw.rect.min;
    // A negative size becomes zero, so the corner limit below cannot go negative either.
    rect.size = glm::max(draw.rect.size, glm::vec2(0.0f));
    rect.color = color_.ToVec4();
    // A texture held directly wins; the sprite is then not looked up.
    rect.texture = texture_ ? texture_.get() : textures.Get(sprite_);
    // A radius larger than half the shorter side would make neighbouring arcs overlap.
    const float limit = 0.5f * std::min(rect.size.x, rect.size.y);
    // Radii are scaled to pixels before the cut: on a 100 by 40 rect the limit is 20, so a radius
    // of 15 at 2 pixels per unit gives 30 and ends as 20.
    rect.cornerRadii = glm::min(glm::max(cornerRadii_ * draw.unitsToPixels, glm::vec4(0.0f)), glm::vec4(limit));
    switch (fillMethod_) {
        case FillMethod::None: rect.fillMode = FillMode::Whole; break;
        case FillMethod::Horizontal: rect.fillMode = FillMode::Horizontal; break;
        case FillMethod::Vertical: rect.fillMode = FillMode::Vertical; break;
        case FillMethod::Radial: rect.fillMode = FillMode::Radial; break;
    }
    // Describe binds the member itself, so a value written that way has not passed SetFillAmount's
    // clamp.
    rect.fillAmount = std::clamp(fillAmount_, 0.0f, 1.0f);
    rect.fillReversed = fillReversed_;
    rect.alpha = draw.alpha;
    rect.depth = draw.depth;
    layer.Add(rect);
}

}  // namespace Engine
