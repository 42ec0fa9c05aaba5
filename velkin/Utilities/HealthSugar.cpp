#include "velkin/Utilities/HealthSugar.h"

#include "engine/core/Runtime.h"
#include "velkin/Utilities/GameHooks.h"

namespace Velkin::Utilities {

void HealthSugar::Kill(Engine::SceneObject* target, Engine::SceneObject* killer, float delay, bool checkHierarchy) {
    if (!target) return;
    GameHooks* game = GameHooks::Find();
    if (game && game->KillThroughHealth(*target, killer, delay, checkHierarchy)) return;
    Engine::Destroy(*target, delay);
}

}  // namespace Velkin::Utilities
