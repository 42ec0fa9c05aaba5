#include "velkin/Gameplay/PaperRouteHooks.h"

#include <string>

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "velkin/Gameplay/ClaimRewardOnClick.h"
#include "velkin/Gameplay/Health.h"
#include "velkin/Gameplay/Level.h"
#include "velkin/Gameplay/Player.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Gameplay {

using Utilities::Lookups;

std::optional<int> PaperRouteHooks::LevelNumber() const {
    if (const Level* level = Lookups::Find<Level>()) return level->SceneNumber();
    return std::nullopt;
}

std::optional<int> PaperRouteHooks::NextLevelNumber() const {
    if (const Level* level = Lookups::Find<Level>()) return level->GetNextSceneNumber();
    return std::nullopt;
}

Engine::SceneObject* PaperRouteHooks::Rider() const {
    Player* player = Lookups::Find<Player>();
    return player ? &player->GetSceneObject() : nullptr;
}

// After `delay` seconds of real time (a delayed call of the tweening library, so slow
// motion does not stretch a dying character's fall), through the full damage of its
// maximum, so its death events and effects play.
bool PaperRouteHooks::KillThroughHealth(Engine::SceneObject& target, Engine::SceneObject* killer, float delay,
                                        bool checkHierarchy) {
    Health* health = target.GetComponent<Health>();
    if (!health && checkHierarchy) health = target.GetComponentInChildren<Health>();
    if (!health && checkHierarchy) health = target.GetComponentInParent<Health>();
    if (!health) return false;
    Engine::Tweens::DelayedCall(delay, [victim = Engine::Ref<Health>(health), by = Engine::Ref<Engine::SceneObject>(killer)] {
        Health* alive = victim.Get();
        if (!alive) return;  // removed before the delay ended
        try {
            alive->ApplyDamage(by.Get(), alive->MaxPoints());
        } catch (const Engine::Error& error) {
            // A maximum of zero, or data mode without data: nothing to kill with.
            Engine::Log::Error(std::string("HealthSugar.Kill on '") + alive->Name() + "' failed: " + error.what());
        }
    }, true);
    return true;
}

bool PaperRouteHooks::FinishRewardClaimed() const {
    for (ClaimRewardOnClick* claim : Lookups::Finds<ClaimRewardOnClick>())
        if (claim->IsActiveAndEnabled()) return claim->IsClaimed();
    return false;
}

}  // namespace Velkin::Gameplay
