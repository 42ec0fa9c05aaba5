#include "engine/core/TypeRegistry.h"
#include "velkin/Gameplay/Distructible.h"
#include "velkin/Gameplay/Dog.h"
#include "velkin/Gameplay/Enemy.h"
#include "velkin/Gameplay/SlowMotionController.h"
#include "velkin/Gameplay/TNT.h"
#include "velkin/Gameplay/UnitHasher.h"
#include "velkin/Registration.h"

namespace Velkin {

void RegisterEnemyTypes(Engine::TypeRegistry& types) {
    types.Register<Gameplay::SlowMotionController>();
    // Residents and dogs, and the AI's list of them.
    types.Register<Enemy>();
    types.Register<Gameplay::Dog>();
    types.Register<UnitHasher>();
    // Breakable street furniture and explosive crates.
    types.Register<Gameplay::Distructible>();
    types.Register<Gameplay::TNT>();
}

}  // namespace Velkin
