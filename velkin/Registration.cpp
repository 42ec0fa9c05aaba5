#include "velkin/Registration.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/FrameworkTypes.h"
#include "velkin/Gameplay/Health.h"
#include "velkin/Gameplay/HealthData.h"
#include "velkin/Gameplay/LastLevelSceneLoader.h"
#include "velkin/Gameplay/Level.h"
#include "velkin/Gameplay/PaperRouteHooks.h"
#include "velkin/Gameplay/SceneContext.h"
#include "velkin/Gameplay/Unit.h"

namespace Velkin {

void RegisterTypes(Engine::TypeRegistry& types) {
    RegisterFrameworkTypes(types);
    types.Register<Utilities::SceneContext>();
    types.Register<Gameplay::Level>();
    types.Register<Gameplay::LastLevelSceneLoader>();
    // Hit points and characters.
    types.Register<HealthData>();
    types.Register<Gameplay::Health>();
    types.Register<Unit>();

    RegisterHudTypes(types);
    RegisterRiderTypes(types);
    RegisterStreetTypes(types);
    RegisterEnemyTypes(types);
    RegisterCollectableTypes(types);
    RegisterStickyHandTypes(types);
    RegisterMenuTypes(types);
}

void InstallGameHooks(Engine::Runtime& runtime) {
    if (!runtime.FindService<Gameplay::PaperRouteHooks>()) runtime.AddService<Gameplay::PaperRouteHooks>();
}

void InstallGame(Engine::Runtime& runtime) {
    RegisterTypes(runtime.Types());
    InstallGameHooks(runtime);
}

}  // namespace Velkin
