/*
 * Runs one coroutine from start that spawns an effect at a random offset, waits and repeats. The
 * enabled state is read between waits, so a disable and re-enable within one wait goes unnoticed.
 */
#include "velkin/UI/FastConfettiMaker.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/Pools/PoolHub.h"
#include "velkin/Utilities/DMath.h"
#include "velkin/Utilities/LazySugar.h"

namespace Velkin {

void FastConfettiMaker::OnStart() { StartRoutine(Bursts()); }

Engine::Routine FastConfettiMaker::Bursts() {
    const Engine::Ref<PoolHub> hub(Utilities::LazySugar::FindLazy<PoolHub>());
    while (Enabled()) {
        // Both refs are read anew each round, since either object may go away during the wait.
        PoolHub* pools = hub.Get();
        PoolType* kind = vfx.Get();
        if (!pools || !kind) co_return;
        const glm::vec3 point = GetTransform().Position() + Utilities::DMath::RandomPointInsideBox(_spawnRange);
        pools->Spawn(*kind, point);
        co_await Engine::WaitSeconds{_spawnDelay};
    }
}

void FastConfettiMaker::Describe(Engine::TypeBuilder& type) {
    type.Field("vfx", &FastConfettiMaker::vfx)
        .Field("_spawnDelay", &FastConfettiMaker::_spawnDelay)
        .Field("_spawnRange", &FastConfettiMaker::_spawnRange);
}

}  // namespace Velkin
