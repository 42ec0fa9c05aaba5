#include "engine/core/TypeRegistry.h"
#include "velkin/Gameplay/Aim.h"
#include "velkin/Gameplay/AimProgressionTracker.h"
#include "velkin/Gameplay/Bike.h"
#include "velkin/Gameplay/Finish.h"
#include "velkin/Gameplay/GeneratorSample.h"
#include "velkin/Gameplay/LevelEffects.h"
#include "velkin/Gameplay/LevelEnter.h"
#include "velkin/Gameplay/LevelGenerator.h"
#include "velkin/Gameplay/SpeedWindEffect.h"
#include "velkin/Gameplay/Weather.h"
#include "velkin/Registration.h"
#include "velkin/Gameplay/PlayerToFinishFillBar.h"

namespace Velkin {

void RegisterStreetTypes(Engine::TypeRegistry& types) {
    // Targets and the finish line.
    types.Register<Aim>();
    types.Register<AimProgressionTracker>();
    types.Register<Finish>();
    types.Register<UI::PlayerToFinishFillBar>();
    // The street itself and its weather.
    types.Register<Gameplay::LevelGenerator>();
    types.Register<Gameplay::Weather>();
    // Level dressing.
    types.Register<LevelEnter>();
    types.Register<LevelEffects>();
    types.Register<SpeedWindEffect>();
    types.Register<Bike>();
    types.Register<GeneratorSample>();
}

}  // namespace Velkin
