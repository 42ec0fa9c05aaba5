/*
 * Exposes the duration range to the type system as one field, "value".
 */
#include "velkin/Animations/DurationData.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin::Animations {

void DurationData::Describe(Engine::TypeBuilder& type) { type.Field("value", &DurationData::value); }

}  // namespace Velkin::Animations
