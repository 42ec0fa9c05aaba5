/*
 * Keeps a clamped value and shows it through the anchors or fill amount of other rectangles. The
 * setters for the value, its bounds and the whole-number flag go through Apply, which clamps,
 * stores, refreshes the visuals and then tells the listeners. A pointer press or drag joins the
 * same path by way of SetFromPointer and SetNormalizedValue. Direction and rectangle changes only
 * refresh the visuals, since they leave the value alone.
 */
#include "engine/ui/Slider.h"

#include "engine/core/ComponentHooks.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasImage.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void Slider::Describe(TypeBuilder& type) {
    type.Field("minValue", &Slider::min_)
        .Field("maxValue", &Slider::max_)
        .Field("value", &Slider::value_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("direction", &Slider::direction_)
        .Field("interactable", &Slider::interactable_)
        .Field("fillRect", &Slider::fillRect_)
        .Field("handleRect", &Slider::handleRect_);
}

float Slider::Clamped(float value) const {
    // The bounds may be set in either order, and std::clamp needs its low bound not above its high
    // one.
    float v = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Apply(float value, bool notify) {
    const float next = Clamped(value);
    const bool changed = next != value_;
    value_ = next;
    // Runs even when the value stays the same, because a moved bound shifts its place: 5 in 0 to
    // 10 sits at 0.5, in 0 to 20 at 0.25.
    UpdateVisuals();
    if (!changed || !notify) return;
    // A listener may remove itself (or others) while it runs.
    const auto listeners = listeners_;
    // value_ is read afresh for each call, so if a listener sets the value, those after it get the
    // newer one.
    for (const auto& entry : listeners) ComponentHooks::Guard(*this, "value changed", [&] { entry.second(value_); });
}

void Slider::SetValue(float value) { Apply(value, true); }
void Slider::SetMinValue(float min) {
    min_ = min;
    Apply(value_, true);
}
void Slider::SetMaxValue(float max) {
    max_ = max;
    Apply(value_, true);
}
void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Apply(value_, true);
}
void Slider::SetDirection(SliderDirection direction) {
    direction_ = direction;
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    if (max_ == min_) return 0.0f;
    // Works for swapped bounds too: 2.5 between a minimum of 10 and a maximum of 0 gives -7.5 /
    // -10 = 0.75.
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::SetFillRect(RectTransform* fill) {
    fillRect_ = Ref<RectTransform>(fill);
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* handle) {
    handleRect_ = Ref<RectTransform>(handle);
    UpdateVisuals();
}

int Slider::AddValueChangedListener(std::function<void(float)> listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Slider::RemoveValueChangedListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

// Sets the value without Apply, so listeners are not told of this correction.
void Slider::OnEnabled() {
    // A value loaded from content may lie outside the loaded range.
    value_ = Clamped(value_);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const bool horizontal = direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft;
    const bool reversed = direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (RectTransform* fill = fillRect_.Get()) {
        CanvasImage* image = fill->GetSceneObject().GetComponent<CanvasImage>();
        if (image && image->GetFillMethod() != FillMethod::None) {
            image->SetFillAmount(t);
            image->SetFillReversed(reversed);
        } else {
            // The other axis stays stretched over the whole parent; at t = 0.25 the fill spans 0
            // to 0.25, or 0.75 to 1 when reversed.
            glm::vec2 low(0.0f), high(1.0f);
            if (reversed)
                low[axis] = 1.0f - t;
            else
                high[axis] = t;
            fill->SetAnchors(low, high);
        }
    }
    if (RectTransform* handle = handleRect_.Get()) {
        glm::vec2 low(0.0f), high(1.0f);
        low[axis] = high[axis] = reversed ? 1.0f - t : t;
        handle->SetAnchors(low, high);
    }
}

void Slider::SetFromPointer(glm::vec2 position) {
    if (!interactable_ || !IsInteractableInHierarchy(GetSceneObject())) return;
    const RectTransform* rect = GetSceneObject().GetComponent<RectTransform>();
    if (!rect || !rect->IsLaidOut()) return;
    const ScreenRect& r = rect->LaidOutRect();
    const bool horizontal = direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft;
    const int axis = horizontal ? 0 : 1;
    if (r.size[axis] <= 0) return;
    // A press at 150 on a slider that starts at 100 and is 200 long gives 0.25, or 0.75 in a
    // reversed direction; a drag past the ends is clamped later.
    float t = (position[axis] - r.min[axis]) / r.size[axis];
    if (direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& event) { SetFromPointer(event.position); }
void Slider::OnDrag(const PointerEventData& event) { SetFromPointer(event.position); }

}  // namespace Engine
