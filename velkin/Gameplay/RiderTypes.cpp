#include "engine/core/TypeRegistry.h"
#include "velkin/Registration.h"

namespace Velkin {

void RegisterRiderTypes(Engine::TypeRegistry& types) {
    (void)types;
}

}  // namespace Velkin
