#include "velkin/Pools/PoolMember.h"

#include "velkin/Pools/Pool.h"

namespace Velkin {

void PoolMember::HideAfter(Pool& pool, float delay) {
    if (_isHiding) StopRoutine(_hideRoutine);
    _hideRoutine = StartRoutine(Hide(Engine::Ref<Pool>(pool), delay));
}

Engine::Routine PoolMember::Hide(Engine::Ref<Pool> pool, float delay) {
    _isHiding = true;
    co_await Engine::WaitSeconds{delay};
    _isHiding = false;
    if (Pool* owner = pool.Get()) owner->HideEffect(*this);
}

}  // namespace Velkin
