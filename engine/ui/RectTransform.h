#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

namespace Engine {

class TypeBuilder;

// Where a UI element sits inside its parent's rectangle. Anchors are fractions of the
// parent rectangle (min == max pins a point, min != max stretches); the pivot is the
// fraction of this rectangle that the anchored position places, and the point scaling
// happens about. Anchored position and size delta are canvas units, which the canvas
// turns into pixels. The scene object's local position (x, y) adds to the anchored
// position, so code and tweens that move a UI object's transform move the element; its
// local scale (x, y) scales the element and its children about the pivot. Rotation is
// not applied to UI.
class RectTransform : public Component {
public:
    RectTransform() { AddKinds(kKindUiRect); }
    static void Describe(TypeBuilder& type);

    glm::vec2 AnchorMin() const { return anchorMin_; }
    glm::vec2 AnchorMax() const { return anchorMax_; }
    glm::vec2 Pivot() const { return pivot_; }
    glm::vec2 AnchoredPosition() const { return anchoredPosition_; }
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(glm::vec2 v) { anchorMin_ = v; UiChanged(); }
    void SetAnchorMax(glm::vec2 v) { anchorMax_ = v; UiChanged(); }
    void SetAnchors(glm::vec2 min, glm::vec2 max) { anchorMin_ = min; anchorMax_ = max; UiChanged(); }
    void SetPivot(glm::vec2 v) { pivot_ = v; UiChanged(); }
    void SetAnchoredPosition(glm::vec2 v) { anchoredPosition_ = v; UiChanged(); }
    void SetSizeDelta(glm::vec2 v) { sizeDelta_ = v; UiChanged(); }

    // The rectangle inside `parent` (both in the parent's unscaled space) for a canvas
    // scale of `unitsToPixels`, before this object's own scale.
    ScreenRect Compute(const ScreenRect& parent, float unitsToPixels) const;

    // Results of the canvas service's last layout: the drawn rectangle in screen pixels,
    // the pixels per canvas unit it was drawn with, and whether it was laid out at all
    // (false while not under an active canvas). Asking lays out what changed since the
    // last layout, so a move made this frame shows at once.
    const ScreenRect& LaidOutRect() const { return Laid().laidOut_; }
    float LaidOutScale() const { return Laid().laidOutScale_; }
    bool IsLaidOut() const { return Laid().laidOutPass_ != 0; }

    // Written by the layout pass.
    void StoreLayout(const ScreenRect& rect, float scale, unsigned pass);
    unsigned LayoutPass() const { return Laid().laidOutPass_; }

private:
    const RectTransform& Laid() const;  // after a layout of what changed

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};

    ScreenRect laidOut_;
    float laidOutScale_ = 1.0f;
    unsigned laidOutPass_ = 0;
};

}  // namespace Engine
