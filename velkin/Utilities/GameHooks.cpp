#include "velkin/Utilities/GameHooks.h"

#include "engine/core/Runtime.h"

namespace Velkin::Utilities {

GameHooks* GameHooks::Find() {
    const Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    return runtime ? Find(*runtime) : nullptr;
}

GameHooks* GameHooks::Find(const Engine::Runtime& runtime) { return runtime.FindService<GameHooks>(); }

}  // namespace Velkin::Utilities
