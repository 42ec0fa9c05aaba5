#include "engine/core/TypeRegistry.h"
#include "velkin/Gameplay/GameplaySettings.h"
#include "velkin/Gameplay/Hand.h"
#include "velkin/Gameplay/Paper.h"
#include "velkin/Gameplay/Player.h"
#include "velkin/Gameplay/PlayerBehaviours.h"
#include "velkin/Gameplay/PlayerCameraMark.h"
#include "velkin/Gameplay/PlayerMovement.h"
#include "velkin/Gameplay/PlayerShooting.h"
#include "velkin/Registration.h"

namespace Velkin {

void RegisterRiderTypes(Engine::TypeRegistry& types) {
    types.Register<Gameplay::GameplaySettings>();
    types.Register<Player>();
    types.Register<PlayerMovement>();
    types.Register<Gameplay::PlayerCameraMark>();
    types.Register<PlayerShooting>();
    types.Register<Gameplay::Hand>();
    types.Register<Paper>();
    types.Register<DoActionOnPlayerEnter>();
    types.Register<SetActivityOnPlayerEnter>();
    types.Register<PlayerHook>();
}

}  // namespace Velkin
