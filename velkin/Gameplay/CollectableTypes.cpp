/*
 * Registers the concrete pick-ups and the components that collect and attract them. Collectable
 * itself is abstract and cannot be created, so it is absent.
 */
#include "engine/core/TypeRegistry.h"
#include "velkin/Gameplay/Collectable.h"
#include "velkin/Gameplay/CollectablesPicker.h"
#include "velkin/Registration.h"

namespace Velkin {

void RegisterCollectableTypes(Engine::TypeRegistry& types) {
    types.Register<Gameplay::Coin>();
    types.Register<InstantCureBonus>();
    types.Register<Gameplay::CollectablesPicker>();
    types.Register<Gameplay::MagnetizeToPlayer>();
}

}  // namespace Velkin
