/*
 * Binds the asset's `maxPoints` to the content key of that name.
 */
#include "velkin/Gameplay/HealthData.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin {

void HealthData::Describe(Engine::TypeBuilder& type) { type.Field("maxPoints", &HealthData::maxPoints); }

}  // namespace Velkin
