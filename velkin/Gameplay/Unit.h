#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "velkin/Common/Event.h"
#include "velkin/Core/GameStateMachineUser.h"
#include "velkin/Gameplay/GameplaySettings.h"

namespace Velkin {

// A character that is animated while it lives and falls as a ragdoll when it dies. Its
// limbs are bodies and colliders placed under it in the template; while alive they stay
// kinematic with their colliders off, so the animation drives them and only the main
// collider on the unit's own object meets the world. Death hands them to the physics for
// good.
class Unit : public Core::GameStateMachineUser {
public:
    Engine::Ref<Engine::Animator> _animator;

    // Collects the limbs and makes the ragdoll passive; the start hook calls it, and a unit
    // whose limbs were added later may call it again.
    void InitRagdoll();
    void DisableRagroll();
    void EnableRagroll();
    // Kinematic bodies ignore the push, so callers kill the unit first.
    void PunchRagdoll(float power, const glm::vec3& punchPosition, float radius, float upwardModifier);

    // Not guarded: a second call goes through the same steps and raises OnDie again.
    virtual void Death();

    bool IsDead() const { return _isDead; }
    Common::Event<> OnDie;

    Engine::Collider* MainCollider() const { return _mainCollider.Get(); }
    const std::vector<Engine::Ref<Engine::Rigidbody>>& RagdollRigids() const { return _ragdollRigids; }
    const std::vector<Engine::Ref<Engine::Collider>>& Colliders() const { return _colliders; }

    static void Describe(Engine::TypeBuilder& type);

protected:
    // Subclasses overriding the start hook call this one first, so the ragdoll is ready.
    void OnStart() override;

    // Fetched at start; empty when the build has no gameplay settings asset.
    Engine::Ref<Gameplay::GameplaySettings> gs;

private:
    std::vector<Engine::Ref<Engine::Rigidbody>> _ragdollRigids;
    std::vector<Engine::Ref<Engine::Collider>> _colliders;
    Engine::Ref<Engine::Collider> _mainCollider;
    bool _isDead = false;
};

}  // namespace Velkin
