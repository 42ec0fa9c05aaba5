#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Core/GameStateMachineUser.h"

namespace Velkin::UI {

// Keeps the finish windows shut while the level runs and opens the win or the lose one
// a moment after the level ends. Every enabling subscribes anew and nothing unsubscribes:
// a second opening of an open window changes nothing.
class GameFinishWindowsSwitcher : public Core::GameStateMachineUser {
public:
    Engine::Ref<Engine::SceneObject> _winWindow;
    Engine::Ref<Engine::SceneObject> _loseWindow;

    void ShowWinWindowAfterDelay();
    void ShowLoseWindowAfterDelay();

    const Engine::Ref<Engine::SceneObject>& WinWindow() const { return _winWindow; }
    const Engine::Ref<Engine::SceneObject>& LoseWindow() const { return _loseWindow; }

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnEnabled() override;
};

}  // namespace Velkin::UI
