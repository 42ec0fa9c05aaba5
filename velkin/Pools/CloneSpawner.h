#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Pools/ISpawner.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Gameplay {

// Spawns copies of its own children: the designer lays the variants out under the spawner
// in the scene, and copies appear beside them at the spawner's position.
class CloneSpawner : public Utilities::SmartScript, public ISpawner {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> _prefabs;

    Engine::SceneObject& Spawn() override;

    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnStart() override;
};

}  // namespace Velkin::Gameplay
