/*
 * Picks between two ways of ending an object: full damage through its Health, or plain destruction
 * when no Health turns up.
 */
#include "velkin/Utilities/HealthSugar.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"
#include "velkin/Gameplay/Health.h"

namespace Velkin::Utilities {

void HealthSugar::Kill(Engine::SceneObject* target, Engine::SceneObject* killer, float delay, bool checkHierarchy) {
    if (!target) return;
    Gameplay::Health* health = target->GetComponent<Gameplay::Health>();
    // Descendants are tried before ancestors, and each search runs only if the earlier ones found
    // nothing.
    if (!health && checkHierarchy) health = target->GetComponentInChildren<Gameplay::Health>();
    if (!health && checkHierarchy) health = target->GetComponentInParent<Gameplay::Health>();
    if (!health) {
        Engine::Destroy(*target, delay);
        return;
    }
    // Captures Refs, not raw pointers, because either object may be destroyed during the wait; the
    // victim is resolved again when the call fires.
    Engine::Tweens::DelayedCall(delay, [victim = Engine::Ref<Gameplay::Health>(health), by = Engine::Ref<Engine::SceneObject>(killer)] {
        Gameplay::Health* alive = victim.Get();
        if (!alive) return;  // removed before the delay ended
        try {
            alive->ApplyDamage(by.Get(), alive->MaxPoints());
        } catch (const Engine::Error& error) {
            // A maximum of zero, or data mode without data: nothing to kill with.
            Engine::Log::Error(std::string("HealthSugar.Kill on '") + alive->Name() + "' failed: " + error.what());
        }
    }, true);
}

}  // namespace Velkin::Utilities
