#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "velkin/Gameplay/GameplaySettings.h"
#include "velkin/Gameplay/Player.h"
#include "velkin/Gameplay/SlowMotionController.h"
#include "velkin/Gameplay/Unit.h"

namespace Engine {
class Collision;
}

namespace Velkin {

// A resident waiting along the street. It idles until the rider comes into view, runs at
// it, and within attack range leaps at it: that first attack step slows the game and
// marks the attacker, so the player has a moment to knock it out with a newspaper. A
// knock-out pays, greys the body and throws it away from the rider; an attack that
// connects (its clip calls HitPlayer) loses the level.
class Enemy : public Unit {
public:
    // How close a leaping resident must be before the strike itself plays.
    static constexpr float kStrikeDistance = 2.0f;
    static constexpr float kRemovalDelay = 3.0f;  // seconds of game time
    // A knock-out throws the body with these, from beside the paper on the rider's side.
    static constexpr float kKnockOutPower = 120.0f;
    static constexpr float kKnockOutRadius = 1.5f;
    static constexpr float kKnockOutUpward = 0.1f;
    // The leap ends short of the rider and low, so the rider's view never enters the body
    // and the whole attacker stays in sight (and tappable) through the slowed moment: it
    // comes no nearer than this along the ground, inside the strike distance...
    static constexpr float kLeapHoldDistance = 1.9f;
    // ...and rises no higher than this above the rider's feet. Within the view distance
    // it is also kept within kLeapViewWidth times its distance of the rider's path, which
    // keeps a body in the narrow portrait view.
    static constexpr float kLeapMaxRise = 0.25f;
    static constexpr float kLeapViewDistance = 4.0f;
    static constexpr float kLeapViewWidth = 0.15f;

    Engine::Ref<Engine::ClipPlayer> _clipPlayer;
    Engine::Ref<Engine::CharacterController> _characterController;
    Engine::Ref<Engine::AnimationClip> _idle;
    Engine::Ref<Engine::AnimationClip> _run;
    Engine::Ref<Engine::AnimationClip> _attack;
    Engine::Ref<Engine::AnimationClip> _jump;
    Engine::Ref<Engine::SceneObject> _aimIcon;
    Engine::Ref<Engine::SceneObject> _impactEffect;
    float runAnimSpeed = 1;
    float viewRange = 15;

    void PlayIdleAnimation() { PlayIdleAnimation(0); }
    void PlayIdleAnimation(float fadeDuration);
    void PlayIdle();
    void CreateMaterialInstances();
    void GrayscaleMaterials();
    // Every skin needs its outline material in the second slot; one without it raises.
    void DisableOutline();

    void EnemyBehaviour();
    void ChasePlayer() { ChasePlayer(glm::vec3(0), true, true); }
    void ChasePlayer(const glm::vec3& offset, bool playAnim, bool gravity);
    virtual void Attack();
    void Stop() { _canMove = false; }
    // Called by the attack clip at the moment the strike lands.
    void HitPlayer();
    void Death() override;

    // Between its first attack step and its knock-out or its strike: what an autopilot
    // (or a player) should throw at first.
    bool IsAttacking() const { return _isAttackBegan && !_hasConnected && !IsDead(); }
    bool IsAttackBegan() const { return _isAttackBegan; }
    // Has seen the rider and runs at it, short of its attack range.
    bool IsChasing() const { return _isChasing && _canMove && !IsDead(); }
    // It reached the rider: the one that lost the level.
    bool HasConnected() const { return _hasConnected; }
    bool CanMove() const { return _canMove; }
    float DistanceToPlayer() const { return _distanceToPlayer; }
    float AttackRange() const { return _attackRange; }
    const Engine::CharacterController* Controller() const { return _characterController.Get(); }
    // The marker shown on the body while it attacks.
    const Engine::SceneObject* AimIcon() const { return _aimIcon.Get(); }
    // The private copies of the body materials, greyed at the knock-out.
    std::vector<Engine::Material*> Materials() const;
    const std::vector<Engine::Ref<Engine::MeshRenderer>>& Skins() const { return _skins; }

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnCollisionBegin(const Engine::Collision& collision) override;
    void OnGameFinish() override;

    void Play(const Engine::Ref<Engine::AnimationClip>& clip, float fadeDuration);
    bool IsPlaying(const Engine::Ref<Engine::AnimationClip>& clip) const;
    void ShowAimIcon(bool shown);
    // Keeps a leaping attacker at `holdDistance` or more from the rider and under the rise.
    void HoldLeapInView(float holdDistance);
    void WithdrawSlowMotion();
    void RequestSlowMotion();
    void PushLose();
    // The ragdoll takes over from the animation for good.
    void Collapse();
    // The attacker reached the rider: the level is lost.
    void Connect();

    float _distanceToPlayer = 0;
    float _attackRange = 0;
    bool _canMove = true;
    bool _isAttackBegan = false;
    bool _isChasing = false;
    Gameplay::EnemiesSettings _settings;

private:
    std::vector<Engine::Ref<Engine::MeshRenderer>> _skins;
    // Renderers whose first slot holds this enemy's private copy.
    std::vector<Engine::Ref<Engine::MeshRenderer>> materials;
    Engine::Ref<Player> _player;
    Engine::Ref<Gameplay::SlowMotionController> _slowMotion;
    bool _hasConnected = false;
};

}  // namespace Velkin
