#pragma once

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Gameplay {

// In the boot scene: opens the level the player last played (level 1 on a first run).
class LastLevelSceneLoader : public Utilities::SmartScript {
public:
    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnStart() override;
};

}  // namespace Velkin::Gameplay
