/*
 * Blows up a crate when a paper hits it and passes the blast on to what stands around. The
 * collision hook lets the first paper through, pulses the device, runs the explosion and then
 * destroys the crate. The explosion frees its effect, asks for slow motion, gathers the colliders
 * within the radius and treats each by the components on its object. Radius and force come from
 * the gameplay settings, read anew for each blast.
 */
#include "velkin/Gameplay/TNT.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Haptics.h"
#include "velkin/Gameplay/Aim.h"
#include "velkin/Gameplay/Distructible.h"
#include "velkin/Gameplay/Paper.h"
#include "velkin/Utilities/ActivationSugar.h"

namespace Velkin::Gameplay {

void TNT::Describe(Engine::TypeBuilder& type) {
    type.Field("_explosionFX", &TNT::_explosionFX).Method("Explosion", &TNT::Explosion);
}

void TNT::OnStart() { _slowMotion = Find<SlowMotionController>(); }

TNTSettings TNT::Settings() const {
    const GameplaySettings* gs = GameplaySettings::Instance();
    // Without a settings asset the struct's own defaults stand in, so callers need no null check.
    return gs ? gs->TNT : TNTSettings{};
}

void TNT::OnCollisionBegin(const Engine::Collision& collision) {
    if (_hasExploded || !Paper::Of(collision)) return;
    if (auto* haptics = Engine::Runtime::Current().FindService<Engine::HapticService>())
        haptics->Pulse(Engine::HapticPreset::Medium);
    Explosion();
    Engine::Destroy(GetSceneObject());
}

void TNT::Explosion() {
    _hasExploded = true;
    if (Engine::SceneObject* effect = _explosionFX.Get()) {
        effect->GetTransform().SetParent(nullptr, true);
        Utilities::ActivationSugar::On(effect);
    }
    // Effect and slow motion come before the physics lookup, so the blast is still seen and felt
    // when there is no physics service.
    if (SlowMotionController* slowMotion = _slowMotion.Get()) slowMotion->AddSlowMotion(kSlowMotionDuration);

    const GameplaySettings* gs = GameplaySettings::Instance();
    // No settings asset means an empty layer mask, so the blast then reaches nothing.
    const Engine::LayerMask layers = gs ? gs->TNTLayer : Engine::LayerMask::None();
    const glm::vec3 centre = GetTransform().Position();
    auto* physics = Engine::Runtime::Current().FindService<Engine::PhysicsService>();
    if (!physics) return;

    // Handles: a reaction below may destroy what a later collider belongs to.
    std::vector<Engine::Ref<Engine::Collider>> caught;
    for (Engine::Collider* collider : physics->OverlapSphere(centre, Settings().TNTRadius, layers))
        caught.emplace_back(collider);

    for (const auto& ref : caught) {
        Engine::Collider* collider = ref.Get();
        // The handle is empty if an earlier reaction in this loop has already destroyed the
        // collider.
        if (!collider) continue;
        // Only the collider's own object: a limb of a knocked-out body is not its owner.
        Engine::SceneObject& object = collider->GetSceneObject();
        // A living enemy is knocked out and nothing more; a dead one falls through to the checks
        // below, so it is neither killed nor pushed again.
        if (Enemy* enemy = object.GetComponent<Enemy>(); enemy && !enemy->IsDead()) {
            KillEnemy(*enemy);
            continue;
        }
        if (auto* destructible = object.GetComponent<Distructible>()) destructible->Distruct();
        // A target already picked this frame is still standing until the frame ends.
        if (Aim* aim = object.GetComponent<Aim>(); aim && !aim->IsHit()) aim->Pick();
    }
}

void TNT::KillEnemy(Enemy& enemy) {
    const TNTSettings settings = Settings();
    enemy.Death();
    // The push starts from the same centre and uses the same radius as the search that caught the
    // enemy.
    enemy.PunchRagdoll(settings.TNTExplosionForce, GetTransform().Position(), settings.TNTRadius, kUpwardModifier);
}

}  // namespace Velkin::Gameplay
