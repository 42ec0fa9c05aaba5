#pragma once

#include <string>

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Core/GameStateMachineUser.h"

namespace Velkin::Gameplay {

// Marks a level scene and knows its number and the one that follows it.
class Level : public Core::GameStateMachineUser {
public:
    int _sceneNumber = -1;

    int SceneNumber() const { return _sceneNumber; }
    bool IsLast() const;
    // The next level; after the last one a level drawn from the loop range (or the last
    // one again when looping is off).
    int GetNextSceneNumber() const;

    // The number after the last '_' of the active scene's name, or -1.
    static int ActiveSceneNumber();
    static std::string ActiveScenePath();

    static void Describe(Engine::TypeBuilder& type);
};

}  // namespace Velkin::Gameplay
