#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Core/GameStateMachineUser.h"

namespace Velkin {

// Shows (or hides) groups of objects when the level runs, is won, lost or finished. Each
// object switches on a delayed call, after its Window's open delay if it has one, so even
// a zero delay lands on the tween library's next update rather than inside the callback.
class GameStateActivityToggler : public Core::GameStateMachineUser {
public:
    bool _toggleToActive = true;
    std::vector<Engine::Ref<Engine::SceneObject>> _onRunning;
    std::vector<Engine::Ref<Engine::SceneObject>> _onWin;
    std::vector<Engine::Ref<Engine::SceneObject>> _onLose;
    std::vector<Engine::Ref<Engine::SceneObject>> _onGameFinish;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnGameRun() override { Toggle(_onRunning); }
    void OnGameWin() override { Toggle(_onWin); }
    void OnGameLose() override { Toggle(_onLose); }
    void OnGameFinish() override { Toggle(_onGameFinish); }

private:
    void Toggle(const std::vector<Engine::Ref<Engine::SceneObject>>& objects) const;
};

}  // namespace Velkin
