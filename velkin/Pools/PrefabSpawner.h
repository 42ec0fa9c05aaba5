#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Pools/ISpawner.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin {

// Spawns copies of templates picked at random, at the spawner's position and under it.
class PrefabSpawner : public Utilities::SmartScript, public Gameplay::ISpawner {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> _prefabs;

    Engine::SceneObject& Spawn() override;

    static void Describe(Engine::TypeBuilder& type);
};

}  // namespace Velkin
