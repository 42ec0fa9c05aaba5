#include "velkin/UI/UIAnim.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/UI/DButton.h"

namespace Velkin::UI {

void UIAnim::OnEnabled() {
    DButton* button = Get<DButton>();
    if (!button) {
        Engine::Log::Error("'" + GetSceneObject().Name() + "' has a UI animation but no DButton");
        return;
    }
    // The reactions stay on the button after this component is gone, so they reach it
    // through a handle that turns empty instead of through `this`.
    const Engine::Ref<UIAnim> self(this);
    auto positive = [self] {
        if (UIAnim* anim = self.Get()) anim->Positive();
    };
    auto negative = [self] {
        if (UIAnim* anim = self.Get()) anim->Negative();
    };
    if (eventType == UIEvent::Click) {
        button->PointerDown.handlers.Add(positive, this);
        button->PointerUp.handlers.Add(negative, this);
    } else {
        button->MouseEnter.handlers.Add(positive, this);
        button->MouseExit.handlers.Add(negative, this);
    }
}

void UIAnim::Describe(Engine::TypeBuilder& type) {
    type.Field("eventType", &UIAnim::eventType).Field("duration", &UIAnim::duration);
}

}  // namespace Velkin::UI
