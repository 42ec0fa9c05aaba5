/*
 * Drops a copy of the template at the spawner's position and rotation each time a randomly drawn
 * delay has passed.
 */
#include "velkin/Pools/TimeSpawner.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/Utilities/DMath.h"

namespace Velkin::Gameplay {

void TimeSpawner::OnUpdate() {
    const float now = Engine::Runtime::Current().GetTime().GameTime();
    if (now <= _timeOfNextSpawn) return;
    // Counted from now, so a long frame yields one copy, not a burst: at 5.0 with a delay of 2.0
    // the next is due after 7.0. Set before the template test, so an empty template just skips its
    // turn.
    _timeOfNextSpawn = now + Utilities::DMath::RandomFloat(_delayBetweenSpawns);
    Engine::Transform* original = prefab.Get();
    if (!original) return;
    const Engine::Transform& here = GetTransform();
    Engine::Instantiate(original->GetSceneObject(), here.Position(), here.Rotation());
}

void TimeSpawner::Describe(Engine::TypeBuilder& type) {
    type.Field("prefab", &TimeSpawner::prefab)
        .Field("_delayBetweenSpawns", &TimeSpawner::_delayBetweenSpawns)
        .Field("_timeOfNextSpawn", &TimeSpawner::_timeOfNextSpawn);
}

}  // namespace Velkin::Gameplay
