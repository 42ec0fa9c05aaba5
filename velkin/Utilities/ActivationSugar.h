#pragma once

#include "engine/core/SceneObject.h"

namespace Velkin::Utilities {

// Switching scene objects on and off, now or later. A missing (null or destroyed) target is
// skipped when `canBeNull`, else it raises before anything changes.
//
// Delayed forms check the target when called and then run on a delayed call of the
// tweening library in unscaled time: slow motion and a zero time scale do not stretch
// them, and killing all tweens (as a scene change does) discards them. Nothing ties the
// delayed call to the target, and the immediate forms do not cancel pending ones.
class ActivationSugar {
public:
    static void On(Engine::SceneObject* target, bool canBeNull = true);
    static void On(Engine::SceneObject* target, float after, bool canBeNull = true);
    static void Off(Engine::SceneObject* target, bool canBeNull = true);
    static void Off(Engine::SceneObject* target, float after, bool canBeNull = true);
    // Off and on again at once, so its components run their disable and enable hooks.
    static void Reactivate(Engine::SceneObject* target, bool canBeNull = true);
    static void Reactivate(Engine::SceneObject* target, float delay, bool canBeNull = true);
    // Flips the object's own flag (not its effective state under its parents).
    static void SwitchActivity(Engine::SceneObject* target, bool canBeNull = true);

private:
    static bool IsObjectValid(Engine::SceneObject* target, bool canBeNull);
};

}  // namespace Velkin::Utilities
