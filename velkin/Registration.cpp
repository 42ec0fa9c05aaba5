#include "velkin/Registration.h"

#include "engine/core/TypeRegistry.h"
#include "velkin/Common/HierarchyFolder.h"
#include "velkin/Core/GameStateLogger.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Utilities/FPSBooster.h"
#include "velkin/Utilities/HapticSettings.h"
#include "velkin/Utilities/RoutineResolver.h"
#include "velkin/Utils/CoreSettings.h"

namespace Velkin {

void RegisterTypes(Engine::TypeRegistry& types) {
    // Settings assets.
    types.Register<Utils::CoreSettings>();
    types.Register<Utilities::HapticSettings>();
    // Components.
    types.Register<Core::GameStateMachine>();
    types.Register<Core::GameStateLogger>();
    types.Register<HierarchyFolder>();
    types.Register<RoutineResolver>();
    types.Register<Utilities::FPSBooster>();
}

}  // namespace Velkin
