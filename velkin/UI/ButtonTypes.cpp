#include "engine/core/TypeRegistry.h"
#include "velkin/Registration.h"

namespace Velkin {

void RegisterButtonTypes(Engine::TypeRegistry& types) {
    (void)types;
}

}  // namespace Velkin
