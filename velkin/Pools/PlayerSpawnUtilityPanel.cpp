/*
 * Exposes the panel's chosen spawn transform to the type registry as its single described field.
 */
#include "velkin/Pools/PlayerSpawnUtilityPanel.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin {

void PlayerSpawnUtilityPanel::Describe(Engine::TypeBuilder& type) {
    type.Field("_currentSpawn", &PlayerSpawnUtilityPanel::_currentSpawn);
}

}  // namespace Velkin
