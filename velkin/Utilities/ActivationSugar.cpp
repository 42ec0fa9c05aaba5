/*
 * Switches scene objects on or off, at once or through a delayed tween call. Each public method
 * first asks IsObjectValid whether to go on, skip or raise. Delayed On and Off hold the target by
 * reference and finish in their immediate forms, so a target lost during the wait is judged again
 * by the same `canBeNull`.
 */
#include "velkin/Utilities/ActivationSugar.h"

#include "engine/core/Error.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"

namespace Velkin::Utilities {

bool ActivationSugar::IsObjectValid(Engine::SceneObject* target, bool canBeNull) {
    // A destroyed object never reaches here as non-null: delayed calls hold a Ref and pass
    // Get(). One whose removal is pending at the end of the frame still counts as present.
    if (target) return true;
    // False tells the caller to skip quietly; a forbidden null never returns.
    if (canBeNull) return false;
    throw Engine::Error("Value cannot be null. (Parameter 'target scene object whose activity was to change')");
}

void ActivationSugar::On(Engine::SceneObject* target, bool canBeNull) {
    if (IsObjectValid(target, canBeNull)) target->SetActive(true);
}

void ActivationSugar::On(Engine::SceneObject* target, float after, bool canBeNull) {
    if (!IsObjectValid(target, canBeNull)) return;
    Engine::Tweens::DelayedCall(after, [ref = Engine::Ref<Engine::SceneObject>(target), canBeNull] {
        // The bool argument selects the immediate overload. If null is forbidden and the target
        // has gone by now, the error is raised inside the delayed call.
        On(ref.Get(), canBeNull);
    });
}

void ActivationSugar::Off(Engine::SceneObject* target, bool canBeNull) {
    if (IsObjectValid(target, canBeNull)) target->SetActive(false);
}

void ActivationSugar::Off(Engine::SceneObject* target, float after, bool canBeNull) {
    if (!IsObjectValid(target, canBeNull)) return;
    Engine::Tweens::DelayedCall(after, [ref = Engine::Ref<Engine::SceneObject>(target), canBeNull] {
        Off(ref.Get(), canBeNull);
    });
}

// An object that was already off also ends up on.
void ActivationSugar::Reactivate(Engine::SceneObject* target, bool canBeNull) {
    if (!IsObjectValid(target, canBeNull)) return;
    target->SetActive(false);
    target->SetActive(true);
}

// Switches off now and on after the delay. Unlike delayed On, a target gone by then is skipped
// even when `canBeNull` is false.
void ActivationSugar::Reactivate(Engine::SceneObject* target, float delay, bool canBeNull) {
    if (!IsObjectValid(target, canBeNull)) return;
    target->SetActive(false);
    Engine::Tweens::DelayedCall(delay, [ref = Engine::Ref<Engine::SceneObject>(target)] {
        if (Engine::SceneObject* object = ref.Get()) object->SetActive(true);
    });
}

void ActivationSugar::SwitchActivity(Engine::SceneObject* target, bool canBeNull) {
    if (IsObjectValid(target, canBeNull)) target->SetActive(!target->ActiveSelf());
}

}  // namespace Velkin::Utilities
