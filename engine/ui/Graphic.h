#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace Engine {

class TypeBuilder;
class UiLayer;
class UiTextures;

// What the canvas hands a graphic when it draws: where, how faded by the canvas groups
// above it, and how many pixels one canvas unit is.
struct GraphicDraw {
    ScreenRect rect;
    float alpha = 1.0f;
    float unitsToPixels = 1.0f;
    float depth = -1.0f;  // world-space canvases: see UiRect::depth
};

// Something a canvas draws in its object's rectangle. Graphics with `raycastTarget`
// receive pointer hits (on their object, passed up to its ancestors' handlers); those
// without are transparent to the pointer.
class Graphic : public Component {
public:
    Graphic() { AddKinds(kKindUiGraphic); }
    static void Describe(TypeBuilder& type);

    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }

    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; UiChanged(); }

    virtual void AppendTo(UiLayer& layer, const GraphicDraw& draw, UiTextures& textures) const = 0;

protected:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace Engine
