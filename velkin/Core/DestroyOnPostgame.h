#pragma once

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Core/GameStateMachineUser.h"

namespace Velkin {

// Removes its own object a while after play ends (a win or a loss; a level ends once, so
// this fires once).
class DestroyOnPostgame : public Core::GameStateMachineUser {
public:
    float _delay = 0;  // seconds of game time

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnGameWin() override { Engine::Destroy(GetSceneObject(), _delay); }
    void OnGameLose() override { Engine::Destroy(GetSceneObject(), _delay); }
};

}  // namespace Velkin
