/*
 * Registers the marker's one number by name; no code here reads it.
 */
#include "velkin/Gameplay/GeneratorSample.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin {

void GeneratorSample::Describe(Engine::TypeBuilder& type) { type.Field("_number", &GeneratorSample::_number); }

}  // namespace Velkin
