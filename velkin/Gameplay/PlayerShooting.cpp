#include "velkin/Gameplay/PlayerShooting.h"

#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsService.h"
#include "velkin/Gameplay/Enemy.h"
#include "velkin/Gameplay/GameplaySettings.h"
#include "velkin/Gameplay/Paper.h"
#include "velkin/Utilities/DInput.h"

namespace Velkin {
namespace {

// Whether the collider's object is an attacker or a limb of one.
bool BelongsToEnemy(const Engine::Transform* at) {
    for (; at; at = at->Parent())
        if (at->GetSceneObject().GetComponent<Enemy>()) return true;
    return false;
}

}  // namespace

void PlayerShooting::Describe(Engine::TypeBuilder& type) {
    type.Field("hand", &PlayerShooting::hand)
        .Field("_shotDelay", &PlayerShooting::_shotDelay)
        .Field("_shotPoint", &PlayerShooting::_shotPoint)
        .Field("_timeOfNextPossibleShot", &PlayerShooting::_timeOfNextPossibleShot)
        .Field("_camera", &PlayerShooting::_camera)
        .Field("_canShot", &PlayerShooting::_canShot)
        .Field("_throwAtAttacker", &PlayerShooting::_throwAtAttacker);
}

void PlayerShooting::OnStart() { _camera = Engine::Ref<Engine::CameraComponent>(Find<Engine::CameraComponent>()); }

void PlayerShooting::OnUpdate() {
    if (!_canShot || !Utilities::DInput::IsMousePressed()) return;
    // A tap on the HUD (a pill, a bar, a button) is meant for it, not for the street: thrown
    // anyway it would fly off into the sky above the road. It spends no throw interval.
    if (Utilities::DInput::IsMouseOverGameObject()) return;
    const float now = Engine::Runtime::Current().GetTime().UnscaledTime();
    // Strictly later: a tap landing exactly on the boundary is still too early.
    if (now <= _timeOfNextPossibleShot) return;
    _timeOfNextPossibleShot = now + _shotDelay;
    Shot();
}

void PlayerShooting::OnGameFinish() { _canShot = false; }

void PlayerShooting::Shot() {
    hand->ThrowPaper();

    const Gameplay::GameplaySettings* settings = Gameplay::GameplaySettings::Instance();
    if (!settings) throw Engine::Error("The GameplaySettings asset is missing or could not be read (said above): there is no paper to throw.");
    const Engine::Ref<Paper>& prefab = settings->paperAir ? settings->paperAirPrefab : settings->paperPrefab;
    Engine::SceneObject& copy = Engine::Instantiate(prefab->GetSceneObject(), _shotPoint->Position(), glm::quat(1, 0, 0, 0));
    Paper* paper = copy.GetComponent<Paper>();
    if (!paper) throw Engine::Error("The paper template '" + copy.Name() + "' carries no Paper.");

    const glm::vec3 pointer = Utilities::DInput::MousePosition();
    const Engine::Ray ray = _camera->ScreenPointToRay({pointer.x, pointer.y});
    auto& physics = Engine::Runtime::Current().GetService<Engine::PhysicsService>();
    const auto hit =
        physics.Raycast(ray.origin, ray.direction, std::numeric_limits<float>::infinity(), settings->paperLayer);
    // A tap on the attacker itself keeps its own aim; any other is sent to the attacker.
    const bool onAttacker = hit && !hit->collider.IsEmpty() && BelongsToEnemy(&hit->collider->GetTransform());
    if (!onAttacker)
        if (const std::optional<glm::vec3> attacker = AttackerPoint()) {
            paper->ThrowToPoint(*attacker);
            return;
        }
    if (hit)
        paper->ThrowToPoint(hit->point);
    else
        paper->Init(ray.direction);
}

std::optional<glm::vec3> PlayerShooting::AttackerPoint() const {
    if (!_throwAtAttacker) return std::nullopt;
    const glm::vec3 from = _shotPoint->Position();
    std::optional<glm::vec3> best;
    bool bestLeaps = false;
    float bestDistance = std::numeric_limits<float>::infinity();
    // A leap bites first, then the nearest runner; a second one is answered by the next throw.
    for (const Enemy* enemy : Engine::Runtime::Current().Scenes().FindAll<Enemy>()) {
        const bool leaps = enemy->IsAttacking();
        if (!leaps && !enemy->IsChasing()) continue;
        const Engine::Collider* body = enemy->MainCollider();
        glm::vec3 at = body ? body->Bounds().Center() : enemy->GetTransform().Position() + glm::vec3(0, 0.5f, 0);
        const float distance = glm::distance(from, at);
        // Met where it will be when the paper gets there, as a player learns to aim.
        if (const Engine::CharacterController* legs = enemy->Controller())
            at += legs->Velocity() * (distance * Paper::kSecondsPerUnit);
        if (bestLeaps && !leaps) continue;
        if (leaps == bestLeaps && distance >= bestDistance) continue;
        best = at;
        bestLeaps = leaps;
        bestDistance = distance;
    }
    return best;
}

}  // namespace Velkin
