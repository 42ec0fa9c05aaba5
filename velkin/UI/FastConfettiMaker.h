#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Pools/PoolType.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin {

// Bursts of a pooled confetti effect around itself while it stays enabled. Once it finds
// itself disabled the bursts end for good; enabling it again does not restart them.
class FastConfettiMaker : public Utilities::SmartScript {
public:
    Engine::Ref<PoolType> vfx;
    float _spawnDelay = 0;
    float _spawnRange = 0;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;

private:
    Engine::Routine Bursts();
};

}  // namespace Velkin
