/*
 * Passes the canvas's pointer callbacks through the interactive flag and raises them again as the
 * button's own events. Clicked has two possible sources, the click callback and the pointer-down
 * one, and `_clickIsPointerDown` selects one of them, so a single press is not reported twice.
 * Changing the interactive flag also sets the graphics' alpha, at once rather than by a tween.
 */
#include "velkin/UI/DButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace Velkin::UI {

void DButton::Describe(Engine::TypeBuilder& type) {
    type.Field("Clicked", &DButton::Clicked)
        .Field("_disabledAlpha", &DButton::_disabledAlpha)
        .Field("_clickIsPointerDown", &DButton::_clickIsPointerDown)
        .Field("PointerDown", &DButton::PointerDown)
        .Field("PointerUp", &DButton::PointerUp)
        .Field("MouseEnter", &DButton::MouseEnter)
        .Field("MouseExit", &DButton::MouseExit)
        .Field("needShowAdvancedProperties", &DButton::needShowAdvancedProperties)
        .Field("_isInteractive", &DButton::_isInteractive)
        .Method("SetPointerDownAsClick", &DButton::SetPointerDownAsClick);
}

void DButton::SetIsInteractive(bool interactive) {
    if (interactive != _isInteractive) {
        // The alpha is absolute: with the default setting, a graphic authored at 0.5 goes to 0.7
        // when disabled and to 1 when enabled again.
        const float alpha = interactive ? 1.0f : _disabledAlpha;
        // The button's own graphics even while it is hidden (a shop item greyed out before
        // it shows); below it only what is showing now.
        for (Engine::Graphic* graphic : Gets<Engine::Graphic>()) graphic->SetAlpha(alpha);
        for (Engine::Transform* child : GetTransform().Children())
            for (Engine::Graphic* graphic : child->GetSceneObject().GetComponentsInChildren<Engine::Graphic>())
                graphic->SetAlpha(alpha);
    }
    _isInteractive = interactive;
}

void DButton::OnPointerClick(const Engine::PointerEventData&) {
    if (!_isInteractive) return;
    if (!_clickIsPointerDown) Clicked.Invoke();
}

void DButton::OnPointerDown(const Engine::PointerEventData&) {
    if (!_isInteractive) return;
    PointerDown.Invoke();
    // Listeners hear PointerDown before Clicked. The flag is not read again in between, so a
    // PointerDown handler that disables the button does not hold back this click.
    if (_clickIsPointerDown) Clicked.Invoke();
}

void DButton::OnPointerUp(const Engine::PointerEventData&) {
    if (_isInteractive) PointerUp.Invoke();
}

void DButton::OnPointerEnter(const Engine::PointerEventData&) {
    if (_isInteractive) MouseEnter.Invoke();
}

void DButton::OnPointerExit(const Engine::PointerEventData&) {
    if (_isInteractive) MouseExit.Invoke();
}

}  // namespace Velkin::UI
