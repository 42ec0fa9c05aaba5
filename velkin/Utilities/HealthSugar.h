#pragma once

#include "engine/core/SceneObject.h"

namespace Velkin::Utilities {

// Ends an object's life after a delay. An object with hit points dies through them, after
// `delay` seconds of real time (a delayed call of the tweening library, so slow motion does
// not stretch it), which raises its death events and effects; any other object is removed
// after `delay` seconds of game time. The two clocks differ on purpose: a dying character
// must not hang in slow motion, while plain debris keeps pace with the game.
class HealthSugar {
public:
    // With `checkHierarchy`, a Health among the descendants, then the ancestors, counts too.
    static void Kill(Engine::SceneObject* target, Engine::SceneObject* killer, float delay, bool checkHierarchy);
    static void KillSelf(Engine::SceneObject* target, float delay, bool checkHierarchy) {
        Kill(target, target, delay, checkHierarchy);
    }
};

}  // namespace Velkin::Utilities
