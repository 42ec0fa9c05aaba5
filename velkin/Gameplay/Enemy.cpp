#include "velkin/Gameplay/Enemy.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Haptics.h"
#include "velkin/Core/GameState.h"
#include "velkin/Gameplay/Paper.h"
#include "velkin/UI/FlyingUISpawner.h"
#include "velkin/Utilities/ActivationSugar.h"
#include "velkin/Utilities/DMath.h"

namespace Velkin {

namespace {

// At 60 updates per second this allows 180 / 60 = 3 degrees of turn per update.
constexpr float kTurnDegreesPerSecond = 180.0f;
constexpr float kRunFade = 0.3f;
constexpr float kIdleFade = 0.3f;
constexpr float kJumpFade = 1.0f;
constexpr float kStrikeFade = 0.015f;

// Turns `from` toward `to` by at most `maxDegrees`.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    // The absolute value is needed because q and -q are the same rotation. The cap keeps a
    // rounding excess above 1 from making acos return NaN. A dot of 0.7071 gives 2 * 45 = 90
    // degrees.
    const float cosine = std::min(std::abs(glm::dot(from, to)), 1.0f);
    const float angle = glm::degrees(2.0f * std::acos(cosine));
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    // With 90 degrees to go and 3 allowed, the fraction is 3 / 90, so the turn is exactly the
    // allowed step.
    return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace

void Enemy::Describe(Engine::TypeBuilder& type) {
    Unit::Describe(type);
    // HitPlayer is registered by name so that the attack clip can call it. PlayIdleAnimation is
    // overloaded, so the cast picks the version without arguments.
    type.Field("_clipPlayer", &Enemy::_clipPlayer)
        .Field("_characterController", &Enemy::_characterController)
        .Field("_idle", &Enemy::_idle)
        .Field("_run", &Enemy::_run)
        .Field("_attack", &Enemy::_attack)
        .Field("_jump", &Enemy::_jump)
        .Field("_aimIcon", &Enemy::_aimIcon)
        .Field("_impactEffect", &Enemy::_impactEffect)
        .Field("runAnimSpeed", &Enemy::runAnimSpeed)
        .Field("viewRange", &Enemy::viewRange)
        .Method("HitPlayer", &Enemy::HitPlayer)
        .Method("Stop", &Enemy::Stop)
        .Method("PlayIdle", &Enemy::PlayIdle)
        .Method("PlayIdleAnimation", static_cast<void (Enemy::*)()>(&Enemy::PlayIdleAnimation));
}

void Enemy::OnStart() {
    Unit::OnStart();
    // Without gs the defaults stay, with an attack range and a move speed of 0.
    if (gs) _settings = gs->enemiesSettings;
    _slowMotion = Find<Gameplay::SlowMotionController>();
    _skins.clear();
    for (Engine::MeshRenderer* skin : ChildrenGets<Engine::MeshRenderer>()) _skins.emplace_back(skin);
    _player = Find<Player>();
    PlayIdleAnimation();
    // Must follow the copy of the settings above, just as CreateMaterialInstances below must
    // follow the filling of _skins.
    _attackRange = _settings.humanAttackRange;
    CreateMaterialInstances();
}

void Enemy::OnUpdate() {
    // Stop and OnGameFinish clear _canMove, and nothing in this class sets it again.
    if (_canMove && !IsDead()) EnemyBehaviour();
}

// ---- animation

void Enemy::Play(const Engine::Ref<Engine::AnimationClip>& clip, float fadeDuration) {
    if (Engine::ClipPlayer* player = _clipPlayer.Get()) player->Play(clip, fadeDuration);
}

bool Enemy::IsPlaying(const Engine::Ref<Engine::AnimationClip>& clip) const {
    const Engine::ClipPlayer* player = _clipPlayer.Get();
    // Without a clip player this is false, so callers ask for their clip again and Play drops the
    // request.
    return player && player->IsPlaying(clip);
}

void Enemy::PlayIdleAnimation(float fadeDuration) { Play(_idle, fadeDuration); }

void Enemy::PlayIdle() { Play(_idle, kIdleFade); }

// ---- materials

void Enemy::CreateMaterialInstances() {
    for (const auto& ref : _skins) {
        Engine::MeshRenderer* skin = ref.Get();
        if (!skin || !skin->GetSceneObject().ActiveSelf()) continue;
        // Asking for the instance here makes the private copy at the start, so greying this enemy
        // later leaves others that share the material coloured.
        skin->MaterialInstance(0);
        materials.emplace_back(skin);
    }
}

std::vector<Engine::Material*> Enemy::Materials() const {
    std::vector<Engine::Material*> copies;
    for (const auto& ref : materials)
        if (Engine::MeshRenderer* skin = ref.Get()) copies.push_back(&skin->MaterialInstance(0));
    return copies;
}

void Enemy::GrayscaleMaterials() {
    for (Engine::Material* material : Materials()) material->SetFloat("_ColorScale", 0);
}

void Enemy::DisableOutline() {
    // Goes through all skins, including those that were inactive at the start and so are not in
    // `materials`.
    for (const auto& ref : _skins)
        if (Engine::MeshRenderer* skin = ref.Get()) skin->MaterialInstance(1).SetFloat("_Fade", 0);
}

// ---- behaviour

void Enemy::EnemyBehaviour() {
    _isChasing = false;
    Player* player = _player.Get();
    if (!player || player->IsDead()) {
        if (!IsPlaying(_idle)) PlayIdle();
        return;
    }
    const float d = glm::distance(GetTransform().Position(), player->GetTransform().Position());
    _distanceToPlayer = d;
    // At exactly the view range nothing starts; at exactly the attack range it attacks.
    if (d < viewRange) {
        _isChasing = d > _attackRange;
        if (_isChasing) ChasePlayer();
        else Attack();
    }
}

void Enemy::ChasePlayer(const glm::vec3& offset, bool playAnim, bool gravity) {
    Player* player = _player.Get();
    if (!player) return;
    if (playAnim && !IsPlaying(_run)) {
        Play(_run, kRunFade);
        if (Engine::ClipPlayer* clips = _clipPlayer.Get()) clips->SetSpeed(runAnimSpeed);
    }

    Engine::Transform& transform = GetTransform();
    const glm::vec3 toTarget = player->GetTransform().Position() + offset - transform.Position();
    const float length = glm::length(toTarget);
    // Already at the target: dividing by this length would give a NaN direction.
    if (length < 1e-5f) return;
    const glm::vec3 dir = toTarget / length;
    const float dt = Engine::Runtime::Current().GetTime().DeltaTime();

    // Only the ground direction turns the body, which keeps it upright when the target is higher
    // or lower. A target straight above gives no heading, so the rotation is left alone.
    const glm::vec3 flat(dir.x, 0, dir.z);
    if (glm::length(flat) > 1e-5f)
        transform.SetRotation(RotateTowards(transform.Rotation(), Engine::Transform::LookRotation(flat),
                                            kTurnDegreesPerSecond * dt));

    Engine::CharacterController* controller = _characterController.Get();
    if (!controller) return;
    // SimpleMove is given a speed per second, Move the distance for this update: at speed 6 and a
    // step of 0.02 s, Move gets 0.12.
    const glm::vec3 velocity = dir * _settings.moveSpeed;
    if (gravity) controller->SimpleMove(velocity);
    else controller->Move(velocity * dt);
}

void Enemy::Attack() {
    // The flag is not cleared again, so the jump clip, the slow motion and the icon start once,
    // even if the player leaves the attack range and is chased again.
    if (!_isAttackBegan) {
        _isAttackBegan = true;
        Play(_jump, kJumpFade);
        RequestSlowMotion();
        ShowAimIcon(true);
    }
    if (_distanceToPlayer <= kStrikeDistance && !IsPlaying(_attack)) Play(_attack, kStrikeFade);
    // The leap: straight at the rider's chest, without gravity.
    ChasePlayer(glm::vec3(0, 1, 0), false, false);
    // Runs after the move so that it corrects the position just reached. Held at 1.9 ahead, 0.285
    // aside and 0.25 up, the enemy is about 1.94 away, still inside the strike distance of 2.
    HoldLeapInView(kLeapHoldDistance);
}

void Enemy::HoldLeapInView(float holdDistance) {
    Player* player = _player.Get();
    Engine::CharacterController* controller = _characterController.Get();
    if (!player || !controller) return;
    const Engine::Transform& riderTransform = player->GetTransform();
    glm::vec3 ahead = riderTransform.Forward();
    ahead.y = 0;
    // A rider facing straight up or down has no ground direction to hold the enemy along.
    if (glm::length(ahead) < 1e-4f) return;
    ahead = glm::normalize(ahead);
    // The ground direction turned by 90 degrees; it has unit length because `ahead` has.
    const glm::vec3 side(ahead.z, 0, -ahead.x);
    const glm::vec3 rider = riderTransform.Position();
    const glm::vec3 at = GetTransform().Position();
    const glm::vec3 offset = at - rider;
    // Ahead of the rider, not merely away from it: the rider rolls on, and an attacker held
    // beside its path would slide out of the side of the view.
    const float forward = glm::dot(offset, ahead);
    if (forward > kLeapViewDistance) return;
    // An enemy 1 ahead and 0.8 aside is moved to 1.9 ahead and 0.15 * 1.9 = 0.285 aside. One
    // behind the rider has a negative value here and is brought to the front too.
    const float heldForward = std::max(forward, holdDistance);
    const float maxSide = kLeapViewWidth * heldForward;
    const float heldSide = std::clamp(glm::dot(offset, side), -maxSide, maxSide);
    glm::vec3 held = rider + ahead * heldForward + side * heldSide;
    // The minimum only ever lowers the enemy; one already below the limit keeps its height.
    held.y = std::min(at.y, rider.y + kLeapMaxRise);
    if (held != at) controller->Move(held - at);
}

// ---- the two ends of an attack

void Enemy::Connect() {
    // From here on IsAttacking is false, although the attack has begun.
    _hasConnected = true;
    WithdrawSlowMotion();
    PushLose();
    ShowAimIcon(false);
}

void Enemy::HitPlayer() {
    Connect();
    // It collapses with the rider but is not knocked out: it paid nothing and stays coloured.
    Collapse();
    Engine::Destroy(GetSceneObject(), kRemovalDelay);
}

void Enemy::OnCollisionBegin(const Engine::Collision& collision) {
    Paper* paper = Paper::Of(collision);
    // A paper that has landed is only litter by now.
    if (!paper || !paper->isActive()) return;
    const glm::vec3 paperPosition = paper->GetTransform().Position();

    if (Engine::SceneObject* effect = _impactEffect.Get()) {
        // Placed before it is switched on, so the effect starts at the point of impact.
        effect->GetTransform().SetPosition(paperPosition);
        Utilities::ActivationSugar::On(effect);
    }
    if (auto* haptics = Engine::Runtime::Current().FindService<Engine::HapticService>())
        haptics->Pulse(Engine::HapticPreset::Light);

    // Drawn once for each knock-out, from the minimum and maximum in the settings.
    const int reward = Utilities::DMath::RandomInt(_settings.moneyReward);
    if (FlyingUISpawner* spawner = Find<FlyingUISpawner>())
        spawner->Spawn(GetTransform().Position(), reward);
    else
        Engine::Log::Error("'" + GetSceneObject().Name() + "' was knocked out but the scene has no FlyingUISpawner to pay it.");

    // Must come before the push below: it switches off the clip player, which would otherwise go
    // on posing the limbs.
    Death();

    // Centred on the rider's side of the paper, so the body flies away from the rider.
    glm::vec3 towardRider(0);
    if (Player* player = _player.Get()) {
        const glm::vec3 delta = player->GetTransform().Position() - paperPosition;
        // If paper and rider coincide, the direction stays zero and the push is centred on the
        // paper itself.
        if (glm::length(delta) > 1e-5f) towardRider = glm::normalize(delta);
    }
    // With the paper at z = 10 and the rider at z = 0 on the same line, the centre is at z = 9, so
    // a body beyond it is pushed toward larger z.
    PunchRagdoll(kKnockOutPower, paperPosition + towardRider, kKnockOutRadius, kKnockOutUpward);
}

void Enemy::Death() {
    Unit::Death();
    Engine::Destroy(GetSceneObject(), kRemovalDelay);
    // Before the materials: a template error there must not leave the animation fighting
    // the ragdoll.
    if (Engine::ClipPlayer* clips = _clipPlayer.Get()) clips->SetEnabled(false);
    GrayscaleMaterials();
    DisableOutline();
    WithdrawSlowMotion();
    ShowAimIcon(false);
}

void Enemy::OnGameFinish() {
    _canMove = false;
    // A strike already playing is left to finish instead of being cut off by the idle clip.
    if (!IsPlaying(_attack)) PlayIdle();
}

// ---- helpers

void Enemy::Collapse() {
    EnableRagroll();
    // The clip player would keep posing the limbs the physics now moves.
    if (Engine::ClipPlayer* clips = _clipPlayer.Get()) clips->SetEnabled(false);
}

void Enemy::ShowAimIcon(bool shown) {
    if (shown) Utilities::ActivationSugar::On(_aimIcon.Get());
    else Utilities::ActivationSugar::Off(_aimIcon.Get());
}

void Enemy::RequestSlowMotion() {
    // The request has no end time, so it is tied to this object and has to be withdrawn with the
    // same object.
    if (Gameplay::SlowMotionController* slowMotion = _slowMotion.Get())
        slowMotion->RequestUntimedSlowMotion(&GetSceneObject());
}

void Enemy::WithdrawSlowMotion() {
    // Also reached when a paper hits before any leap, when this enemy has made no request.
    if (Gameplay::SlowMotionController* slowMotion = _slowMotion.Get()) slowMotion->StopMySlowMotion(&GetSceneObject());
}

void Enemy::PushLose() {
    // Without a state machine no loss is pushed, but the rest of the attack's ending still runs.
    if (Core::GameStateMachine* machine = StateMachine()) machine->Push<Core::LoseState>();
}

}  // namespace Velkin
