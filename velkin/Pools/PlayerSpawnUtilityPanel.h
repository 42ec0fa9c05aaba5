#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin {

// Marks a chosen spawn point for moving the rider while editing a level; it does nothing
// during play, and this build has no editor to drive it.
class PlayerSpawnUtilityPanel : public Utilities::SmartScript {
public:
    Engine::Ref<Engine::Transform> _currentSpawn;

    static void Describe(Engine::TypeBuilder& type);
};

}  // namespace Velkin
