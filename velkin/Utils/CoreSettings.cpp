#include "velkin/Utils/CoreSettings.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin::Utils {

void CoreSettings::Describe(Engine::TypeBuilder& type) {
    type.Field("levelScenePrefix", &CoreSettings::levelScenePrefix)
        .Field("veryFirstNextLevelLoadDelay", &CoreSettings::veryFirstNextLevelLoadDelay).AtLeast(0)
        .Field("loadNextSceneDelayForClaimButton", &CoreSettings::loadNextSceneDelayForClaimButton).AtLeast(0)
        .Field("levelTransitionDuration", &CoreSettings::levelTransitionDuration).AtLeast(0)
        .Field("clearTweensOnSceneExit", &CoreSettings::clearTweensOnSceneExit)
        .Field("scenesLooped", &CoreSettings::scenesLooped)
        .Field("loopRangeLevel", &CoreSettings::loopRangeLevel).AtLeast(1)
        .Field("lazyRuntimeCreationEnabled", &CoreSettings::lazyRuntimeCreationEnabled)
        .Field("raycastDebugPauseEnabled", &CoreSettings::raycastDebugPauseEnabled)
        .Field("allocationEnabled", &CoreSettings::allocationEnabled)
        .Field("tweenInfoLevel", &CoreSettings::tweenInfoLevel)
        .Field("safeZoneOffset", &CoreSettings::safeZoneOffset).AtLeast(0)
        .Field("tools", &CoreSettings::tools);
}

}  // namespace Velkin::Utils
