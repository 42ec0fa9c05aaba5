/*
 * Finds a spawner beside the trigger, remembers its component and asks it for one copy per Trigger
 * call. TimeSpawnTrigger schedules that call once from OnStart.
 */
#include "velkin/Pools/SpawnTrigger.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace Velkin::Gameplay {

ISpawner* SpawnTrigger::Spawner() {
    if (auto* known = dynamic_cast<ISpawner*>(_spawner.Get())) return known;
    ISpawner* found = Get<ISpawner>();
    // A failed search stores an empty handle, so the next call looks again and can find a spawner
    // added later.
    _spawner = Engine::Ref<Engine::Component>(dynamic_cast<Engine::Component*>(found));
    return found;
}

Engine::SceneObject* SpawnTrigger::Trigger() {
    ISpawner* spawner = Spawner();
    if (!spawner) {
        Engine::Log::Error("The spawn trigger on '" + GetSceneObject().Name() +
                           "' has no spawner beside it: add a CloneSpawner, PrefabSpawner or ObjectPool");
        return nullptr;
    }
    return &spawner->Spawn();
}

void TimeSpawnTrigger::Describe(Engine::TypeBuilder& type) {
    SpawnTrigger::Describe(type);
    type.Field("_delayBetweenSpawns", &TimeSpawnTrigger::_delayBetweenSpawns)
        .Method("Trigger", &TimeSpawnTrigger::TriggerByName);
}

// Invoke goes by the method name registered in Describe, so the two strings must match.
void TimeSpawnTrigger::OnStart() { Invoke("Trigger", _delayBetweenSpawns); }

}  // namespace Velkin::Gameplay
