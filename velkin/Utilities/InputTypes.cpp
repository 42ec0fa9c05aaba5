#include "engine/core/TypeRegistry.h"
#include "velkin/Registration.h"

namespace Velkin {

void RegisterInputTypes(Engine::TypeRegistry& types) {
    (void)types;
}

}  // namespace Velkin
