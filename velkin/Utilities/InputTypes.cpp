#include "engine/core/TypeRegistry.h"
#include "velkin/FrameworkTypes.h"
#include "velkin/Utilities/DHaptic.h"
#include "velkin/Utilities/DSwipes.h"

namespace Velkin {

void RegisterInputTypes(Engine::TypeRegistry& types) {
    types.Register<DHaptic>();
    types.Register<Utilities::DSwipes>();
}

}  // namespace Velkin
