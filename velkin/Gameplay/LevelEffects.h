#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Core/GameStateMachineUser.h"

// Shows one effect when the level is won and another when it is lost; the machine lets
// only one of the two happen per level.
class LevelEffects : public Velkin::Core::GameStateMachineUser {
public:
    Engine::Ref<Engine::SceneObject> _winEffect;
    Engine::Ref<Engine::SceneObject> _loseEffect;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnGameWin() override;
    void OnGameLose() override;
};
