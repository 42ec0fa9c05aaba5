#include "engine/ui/RectTransform.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasService.h"

namespace Engine {

const RectTransform& RectTransform::Laid() const {
    if (Runtime* runtime = Runtime::TryCurrent())
        if (CanvasService* ui = runtime->FindService<CanvasService>()) ui->LayoutFor(*this);
    return *this;
}

void RectTransform::StoreLayout(const ScreenRect& rect, float scale, unsigned pass) {
    laidOut_ = rect;
    laidOutScale_ = scale;
    laidOutPass_ = pass;
}

void RectTransform::Describe(TypeBuilder& type) {
    type.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_);
}

ScreenRect RectTransform::Compute(const ScreenRect& parent, float unitsToPixels) const {
    const glm::vec2 anchorLow = parent.min + anchorMin_ * parent.size;
    const glm::vec2 anchorHigh = parent.min + anchorMax_ * parent.size;
    // Anchors 0 and 1 in a parent 800 wide, with a size delta of -20 at scale 2, give 800 - 40 =
    // 760.
    const glm::vec2 size = (anchorHigh - anchorLow) + sizeDelta_ * unitsToPixels;
    const glm::vec3 local = GetTransform().LocalPosition();
    // The anchored position places the pivot relative to the same fraction of the anchor box.
    const glm::vec2 pivotPoint = glm::mix(anchorLow, anchorHigh, pivot_) +
                                 (anchoredPosition_ + glm::vec2(local.x, local.y)) * unitsToPixels;
    return {pivotPoint - size * pivot_, size};
}

}  // namespace Engine
