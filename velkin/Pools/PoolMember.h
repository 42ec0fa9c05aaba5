#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin {

class Pool;

// On the root of every pooled template: returns its instance to the pool after a while.
class PoolMember : public Utilities::SmartScript {
public:
    // Returns this instance to `pool` after `delay` seconds of game time, replacing a return
    // already pending. The return happens only while the instance stays active.
    void HideAfter(Pool& pool, float delay);
    bool IsHiding() const { return _isHiding; }

    static void Describe(Engine::TypeBuilder&) {}

private:
    Engine::Routine Hide(Engine::Ref<Pool> pool, float delay);

    Engine::RoutineHandle _hideRoutine;
    bool _isHiding = false;
};

}  // namespace Velkin
