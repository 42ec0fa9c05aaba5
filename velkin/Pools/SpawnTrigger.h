#pragma once

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Pools/ISpawner.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Gameplay {

// Asks the spawner on its own scene object (a CloneSpawner, PrefabSpawner or ObjectPool)
// for one copy. The spawner is looked up on first use and kept.
class SpawnTrigger : public Utilities::SmartScript {
public:
    static void Describe(Engine::TypeBuilder&) {}

protected:
    // Null, with an error-log line, while the object carries no spawner.
    Engine::SceneObject* Trigger();

private:
    ISpawner* Spawner();

    // The spawner's component, held by handle so a destroyed spawner reads as missing.
    Engine::Ref<Engine::Component> _spawner;
};

// Triggers once, a fixed delay of game time after start.
class TimeSpawnTrigger : public SpawnTrigger {
public:
    float _delayBetweenSpawns = 0;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;

private:
    void TriggerByName() { Trigger(); }
};

}  // namespace Velkin::Gameplay
