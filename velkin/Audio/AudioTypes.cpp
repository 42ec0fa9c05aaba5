#include "engine/core/TypeRegistry.h"
#include "velkin/Registration.h"

namespace Velkin {

void RegisterAudioTypes(Engine::TypeRegistry& types) {
    (void)types;
}

}  // namespace Velkin
