#include "engine/ui/CanvasText.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/UiLayer.h"

#include <algorithm>

namespace Engine {

void CanvasText::Describe(TypeBuilder& type) {
    Graphic::Describe(type);
    type.Field("text", &CanvasText::text_)
        .Field("fontSize", &CanvasText::fontSize_)
        .Field("bold", &CanvasText::bold_)
        .Field("shrinkToFit", &CanvasText::shrinkToFit_)
        .Field("alignment", &CanvasText::alignment_);
}

void CanvasText::AppendTo(UiLayer& layer, const GraphicDraw& draw, UiTextures&) const {
    if (text_.empty()) return;
    static constexpr HorizontalAlign kHorizontal[] = {HorizontalAlign::Left, HorizontalAlign::Center,
                                                      HorizontalAlign::Right};
    static constexpr VerticalAlign kVertical[] = {VerticalAlign::Top, VerticalAlign::Middle, VerticalAlign::Bottom};
    const int index = std::clamp(static_cast<int>(alignment_), 0, 8);
    UiText text;
    text.text = text_;
    text.position = draw.rect.min;
    text.size = glm::max(draw.rect.size, glm::vec2(0.0f));
    text.fontSize = fontSize_ * draw.unitsToPixels;
    text.style = bold_ ? FontStyle::Bold : FontStyle::Regular;
    text.shrinkToFit = shrinkToFit_;
    text.color = color_.ToVec4();
    text.horizontal = kHorizontal[index % 3];
    text.vertical = kVertical[(index / 3) % 3];
    text.alpha = draw.alpha;
    text.depth = draw.depth;
    layer.Add(std::move(text));
}

}  // namespace Engine
