/*
 * Switches a character between animation and ragdoll. At start it gathers the colliders and bodies
 * beneath it and makes them passive; death sets the dead flag, hands the limbs to the physics and
 * then raises the event. A push acts on the gathered bodies, so it needs both steps to have
 * happened.
 */
#include "velkin/Gameplay/Unit.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin {

void Unit::Describe(Engine::TypeBuilder& type) { type.Field("_animator", &Unit::_animator); }

void Unit::OnStart() {
    gs = Engine::Ref<Gameplay::GameplaySettings>(Gameplay::GameplaySettings::Instance());
    _mainCollider = Get<Engine::Collider>();
    InitRagdoll();
}

// Both lists are emptied first, so a repeated call adds no doubles. It ends with the animator on,
// so calling it on a dead unit would undo the fall while IsDead stays true.
void Unit::InitRagdoll() {
    // Handles, not pointers: a limb torn off and destroyed later is skipped, never reached.
    _colliders.clear();
    for (Engine::Collider* collider : ChildrenGets<Engine::Collider>()) _colliders.emplace_back(collider);
    _ragdollRigids.clear();
    for (Engine::Rigidbody* body : ChildrenGets<Engine::Rigidbody>()) _ragdollRigids.emplace_back(body);
    DisableRagroll();
}

void Unit::DisableRagroll() {
    if (Engine::Animator* animator = _animator.Get()) animator->SetEnabled(true);
    for (const auto& body : _ragdollRigids)
        if (Engine::Rigidbody* rigid = body.Get()) rigid->SetKinematic(true);
    for (const auto& ref : _colliders)
        if (Engine::Collider* collider = ref.Get()) collider->SetEnabled(false);
    // Done after the loop, so that the main collider ends up on even if the gathered list holds it
    // too.
    if (Engine::Collider* main = _mainCollider.Get()) main->SetEnabled(true);
}

void Unit::EnableRagroll() {
    if (Engine::Animator* animator = _animator.Get()) animator->SetEnabled(false);
    for (const auto& ref : _colliders)
        if (Engine::Collider* collider = ref.Get()) collider->SetEnabled(true);
    if (Engine::Collider* main = _mainCollider.Get()) main->SetEnabled(false);
    for (const auto& body : _ragdollRigids)
        if (Engine::Rigidbody* rigid = body.Get()) rigid->SetKinematic(false);
}

void Unit::PunchRagdoll(float power, const glm::vec3& punchPosition, float radius, float upwardModifier) {
    for (const auto& body : _ragdollRigids)
        if (Engine::Rigidbody* rigid = body.Get())
            rigid->AddExplosionForce(power, punchPosition, radius, upwardModifier, Engine::ForceMode::Impulse);
}

void Unit::Death() {
    // Set before the event, so that listeners to OnDie already find the unit dead and its ragdoll
    // active.
    _isDead = true;
    EnableRagroll();
    OnDie.Invoke();
}

}  // namespace Velkin
