#pragma once

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::UI {

enum class UIEvent { Click = 0, Hover = 1 };

// Press or hover feedback for the DButton on the same object: Positive on press (enter),
// Negative on release (exit). The reactions are added at every enabling and never taken
// away, so an object switched off and on again plays each tween twice side by side; the
// tweens themselves are never kept, so a quick release runs beside the press tween. They
// run in real time: a button answers at once under slow motion and on the pause window.
class UIAnim : public Utilities::SmartScript {
public:
    UIEvent eventType = UIEvent::Click;
    float duration = 0.2f;

    static void Describe(Engine::TypeBuilder& type);

protected:
    virtual void Positive() = 0;
    virtual void Negative() = 0;

    void OnEnabled() override;
};

}  // namespace Velkin::UI

template <>
inline constexpr std::array<std::string_view, 2> Engine::kEnumNames<Velkin::UI::UIEvent> = {"Click", "Hover"};
