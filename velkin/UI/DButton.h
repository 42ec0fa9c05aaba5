#pragma once

#include "engine/core/TypeBuilderFwd.h"
#include "engine/ui/PointerEvents.h"
#include "velkin/Common/ActionEvent.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::UI {

// The framework's button: turns the canvas's pointer events into five events that content
// and code can hang reactions on. A button that is not interactive raises nothing at all
// (not even PointerUp for a press it heard earlier) and shows its graphics dimmed.
class DButton : public Utilities::SmartScript,
                public Engine::IPointerClickHandler,
                public Engine::IPointerDownHandler,
                public Engine::IPointerUpHandler,
                public Engine::IPointerEnterHandler,
                public Engine::IPointerExitHandler {
public:
    Common::ActionEvent Clicked;
    float _disabledAlpha = 0.7f;
    bool _clickIsPointerDown = false;
    Common::ActionEvent PointerDown;
    Common::ActionEvent PointerUp;
    Common::ActionEvent MouseEnter;
    Common::ActionEvent MouseExit;
    bool needShowAdvancedProperties = false;  // editor display only
    bool _isInteractive = true;

    static void Describe(Engine::TypeBuilder& type);

    bool IsInteractive() const { return _isInteractive; }
    // Dims (or restores) every graphic on this object and its active descendants, but only
    // when the flag actually changes, so repeated writes never fight a running animation.
    void SetIsInteractive(bool interactive);

    // For buttons that must answer at touch-down (held controls, fast menus). There is no
    // way back by code: the field is the only switch.
    void SetPointerDownAsClick() { _clickIsPointerDown = true; }

    void OnPointerClick(const Engine::PointerEventData& event) override;
    void OnPointerDown(const Engine::PointerEventData& event) override;
    void OnPointerUp(const Engine::PointerEventData& event) override;
    void OnPointerEnter(const Engine::PointerEventData& event) override;
    void OnPointerExit(const Engine::PointerEventData& event) override;
};

}  // namespace Velkin::UI
