/*
 * Describes `_delay` to the type builder under the member's own name.
 */
#include "velkin/Core/DestroyOnPostgame.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin {

void DestroyOnPostgame::Describe(Engine::TypeBuilder& type) { type.Field("_delay", &DestroyOnPostgame::_delay); }

}  // namespace Velkin
