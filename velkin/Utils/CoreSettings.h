#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Utils/SingletonData.h"

namespace Velkin::Utils {

// Preferences of the editor tooling; nothing in the running game reads them.
struct ToolsSettings {
    static void Describe(Engine::StructFields<ToolsSettings>&) {}
};

// Core tuning values of the framework.
class CoreSettings : public Utilities::SingletonData<CoreSettings> {
public:
    std::string levelScenePrefix = "Level_";
    float veryFirstNextLevelLoadDelay = 0;
    float loadNextSceneDelayForClaimButton = 0.5f;
    float levelTransitionDuration = 0;
    bool clearTweensOnSceneExit = true;
    bool scenesLooped = true;
    glm::vec2 loopRangeLevel{1, 3};
    bool lazyRuntimeCreationEnabled = true;
    bool raycastDebugPauseEnabled = false;
    bool allocationEnabled = true;
    int tweenInfoLevel = 0;
    int safeZoneOffset = 80;
    ToolsSettings tools;

    static void Describe(Engine::TypeBuilder& type);
};

}  // namespace Velkin::Utils
