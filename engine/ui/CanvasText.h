#pragma once

#include "engine/core/TypeBuilderFwd.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace Engine {

// Where text sits in its rectangle.
enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

// A text label drawn with the renderer's fonts (DejaVu Sans unless set). The font size is
// canvas units, so text scales with the canvas; '\n' breaks lines. Labels do not take
// pointer hits unless `raycastTarget` is set, so a caption never steals its button's press.
// With `shrinkToFit` a line wider than the rectangle is drawn smaller until it fits (a
// counter that grows by a digit stays inside its pill).
class CanvasText : public Graphic {
public:
    CanvasText() { raycastTarget_ = false; }
    static void Describe(TypeBuilder& type);

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    bool Bold() const { return bold_; }
    bool ShrinkToFit() const { return shrinkToFit_; }
    void SetShrinkToFit(bool shrink) { shrinkToFit_ = shrink; }
    void SetBold(bool bold) { bold_ = bold; }
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }

    void AppendTo(UiLayer& layer, const GraphicDraw& draw, UiTextures& textures) const override;

private:
    std::string text_;
    float fontSize_ = 36.0f;
    bool bold_ = false;
    bool shrinkToFit_ = false;
    TextAlignment alignment_ = TextAlignment::MiddleCenter;
};

}  // namespace Engine

template <>
inline constexpr std::array<std::string_view, 9> Engine::kEnumNames<Engine::TextAlignment> = {
    "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
