#include "engine/core/TypeRegistry.h"
#include "velkin/Registration.h"

namespace Velkin {

void RegisterCameraTypes(Engine::TypeRegistry& types) {
    (void)types;
}

}  // namespace Velkin
