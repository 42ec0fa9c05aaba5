/*
 * Adapts the shared enemy behaviour to a dog that attacks by leaping at the rider. The first
 * Attack call starts the clip, slow motion and aim icon; each call then moves the dog and checks
 * for the bite.
 */
#include "velkin/Gameplay/Dog.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace Velkin::Gameplay {

namespace {
constexpr float kLungeFade = 0.025f;
}

void Dog::OnStart() {
    Enemy::OnStart();
    // Assigned after the base start, so the dog's own range stands.
    _attackRange = _settings.dogAttackRange;
    OnDie.Add([this] { StopSlowMotion(); }, this);
}

void Dog::Attack() {
    if (!_isAttackBegan) {
        _isAttackBegan = true;
        Play(_attack, kLungeFade);
        RequestSlowMotion();
        ShowAimIcon(true);
    }
    // Read before the move: at 1.6 this call does not bite, even if the step closes the gap.
    const float distanceBefore = _distanceToPlayer;
    ChasePlayer(glm::vec3(0, 1, 0), false, false);
    HoldLeapInView(kLungeHoldDistance);
    if (distanceBefore <= kBiteDistance) {
        Connect();
        PlayIdleAnimation();
        Collapse();
        Engine::Destroy(GetSceneObject(), kRemovalDelay);
    }
}

void Dog::Death() {
    Enemy::Death();
    // The first scheduled removal wins; this one only repeats it.
    Engine::Destroy(GetSceneObject(), kRemovalDelay);
    ShowAimIcon(false);
}

void Dog::Describe(Engine::TypeBuilder& type) {
    Enemy::Describe(type);
    type.Method("StopSlowMotion", &Dog::StopSlowMotion);
}

}  // namespace Velkin::Gameplay
