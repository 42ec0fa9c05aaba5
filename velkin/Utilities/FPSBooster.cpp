/*
 * Registers the target frame rate as a named field with the type builder.
 */
#include "velkin/Utilities/FPSBooster.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin::Utilities {

void FPSBooster::Describe(Engine::TypeBuilder& type) { type.Field("_desiredFPS", &FPSBooster::_desiredFPS); }

}  // namespace Velkin::Utilities
