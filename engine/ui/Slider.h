#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between a minimum and a maximum, shown by a fill and optionally a handle, and
// set by pressing or dragging along the slider's own rectangle (unless not interactable,
// by its own flag or a canvas group above). The fill is driven by the normalised value:
// a fill rectangle whose image has a fill method gets that fill amount; any other fill
// rectangle gets its anchors stretched along the direction. The handle's anchors sit at
// the normalised value.
class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    static void Describe(TypeBuilder& type);

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    // Changing a bound keeps the value inside the new range.
    void SetMinValue(float min);
    void SetMaxValue(float max);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);

    float Value() const { return value_; }
    // Clamped to the range (rounded when whole numbers); listeners hear a change.
    void SetValue(float value);
    // 0 at the minimum, 1 at the maximum; 0 when the range is empty.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    SliderDirection Direction() const { return direction_; }
    void SetDirection(SliderDirection direction);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }

    void SetFillRect(RectTransform* fill);
    void SetHandleRect(RectTransform* handle);

    // Called with the new value whenever it changes. Listeners are removed by the id.
    int AddValueChangedListener(std::function<void(float)> listener);
    void RemoveValueChangedListener(int id);

    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;

protected:
    void OnEnabled() override;

private:
    float Clamped(float value) const;
    void Apply(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(glm::vec2 position);

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    bool interactable_ = true;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
    std::vector<std::pair<int, std::function<void(float)>>> listeners_;
    int nextListener_ = 1;
};

}  // namespace Engine

template <>
inline constexpr std::array<std::string_view, 4> Engine::kEnumNames<Engine::SliderDirection> = {
    "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
