/*
 * Registers the fields of the core settings with the engine's type builder, pairing each name with
 * a pointer to its member.
 */
#include "velkin/Utils/CoreSettings.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin::Utils {

void CoreSettings::Describe(Engine::TypeBuilder& type) {
    // The compiler does not check these strings against the members, so renaming a member leaves
    // its registered name as it was. A new member stays undescribed until it joins this chain.
    type.Field("levelScenePrefix", &CoreSettings::levelScenePrefix)
        .Field("veryFirstNextLevelLoadDelay", &CoreSettings::veryFirstNextLevelLoadDelay)
        .Field("loadNextSceneDelayForClaimButton", &CoreSettings::loadNextSceneDelayForClaimButton)
        .Field("levelTransitionDuration", &CoreSettings::levelTransitionDuration)
        .Field("clearTweensOnSceneExit", &CoreSettings::clearTweensOnSceneExit)
        .Field("scenesLooped", &CoreSettings::scenesLooped)
        .Field("loopRangeLevel", &CoreSettings::loopRangeLevel)
        .Field("lazyRuntimeCreationEnabled", &CoreSettings::lazyRuntimeCreationEnabled)
        .Field("raycastDebugPauseEnabled", &CoreSettings::raycastDebugPauseEnabled)
        .Field("allocationEnabled", &CoreSettings::allocationEnabled)
        .Field("tweenInfoLevel", &CoreSettings::tweenInfoLevel)
        .Field("safeZoneOffset", &CoreSettings::safeZoneOffset)
        .Field("tools", &CoreSettings::tools);
}

}  // namespace Velkin::Utils
