#include "velkin/Core/GameStateActivityToggler.h"

#include "engine/core/TypeRegistry.h"
#include "velkin/Core/Window.h"
#include "velkin/Utilities/ActivationSugar.h"

namespace Velkin {

void GameStateActivityToggler::Describe(Engine::TypeBuilder& type) {
    type.Field("_toggleToActive", &GameStateActivityToggler::_toggleToActive)
        .Field("_onRunning", &GameStateActivityToggler::_onRunning)
        .Field("_onWin", &GameStateActivityToggler::_onWin)
        .Field("_onLose", &GameStateActivityToggler::_onLose)
        .Field("_onGameFinish", &GameStateActivityToggler::_onGameFinish);
}

void GameStateActivityToggler::Toggle(const std::vector<Engine::Ref<Engine::SceneObject>>& objects) const {
    // Copied: a delayed call never runs inside this loop, but the list is an editor field
    // that a callback of this same push may edit.
    const std::vector<Engine::Ref<Engine::SceneObject>> list = objects;
    for (const auto& ref : list) {
        Engine::SceneObject* object = ref.Get();
        const Window* window = object ? object->GetComponent<Window>() : nullptr;
        const float delay = window ? window->OpenDelay() : 0;
        if (_toggleToActive)
            Utilities::ActivationSugar::On(object, delay);
        else
            Utilities::ActivationSugar::Off(object, delay);
    }
}

}  // namespace Velkin
