#pragma once

#include "engine/core/Ref.h"
#include "velkin/Common/Event.h"
#include "velkin/UI/DButton.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::UI {

// Base of every click reaction that sits beside a DButton on the same scene object. The
// subscription follows enabling, so a disabled listener hears nothing and an enabled one
// hears each click exactly once. Subclasses that override the hooks call these first.
class ButtonListener : public Utilities::SmartScript {
protected:
    // The DButton found at the last enabling; null when the object has none.
    DButton* Button() const { return _button.Get(); }

    void OnEnabled() override;
    void OnDisabled() override;
    virtual void OnClick() = 0;

private:
    Engine::Ref<DButton> _button;
    Common::Event<>::Handle _subscription = 0;
};

}  // namespace Velkin::UI
