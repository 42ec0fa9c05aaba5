/*
 * Describes the placer's template list and offset to the type registry under their field names.
 */
#include "velkin/Pools/PrefabPlacer.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin {

void PrefabPlacer::Describe(Engine::TypeBuilder& type) {
    type.Field("_prefabs", &PrefabPlacer::_prefabs).Field("_offset", &PrefabPlacer::_offset);
}

}  // namespace Velkin
