#include "velkin/UI/ButtonListener.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Velkin::UI {

void ButtonListener::OnEnabled() {
    _button = Get<DButton>();
    DButton* button = _button.Get();
    if (!button) {
        // Content mistake: say which object, and keep the scene running without the reaction.
        Engine::Log::Error("'" + GetSceneObject().Name() + "' has a click listener but no DButton");
        return;
    }
    _subscription = button->Clicked.handlers.Add([this] { OnClick(); }, this);
}

void ButtonListener::OnDisabled() {
    if (DButton* button = _button.Get()) button->Clicked.handlers.Remove(_subscription);
    _subscription = 0;
}

}  // namespace Velkin::UI
