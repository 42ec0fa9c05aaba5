#include "velkin/Gameplay/PlayerShooting.h"

#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsService.h"
#include "velkin/Gameplay/GameplaySettings.h"
#include "velkin/Gameplay/Paper.h"
#include "velkin/Utilities/DInput.h"

namespace Velkin {

void PlayerShooting::Describe(Engine::TypeBuilder& type) {
    type.Field("hand", &PlayerShooting::hand)
        .Field("_shotDelay", &PlayerShooting::_shotDelay)
        .Field("_shotPoint", &PlayerShooting::_shotPoint)
        .Field("_timeOfNextPossibleShot", &PlayerShooting::_timeOfNextPossibleShot)
        .Field("_camera", &PlayerShooting::_camera)
        .Field("_canShot", &PlayerShooting::_canShot);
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
    if (hit)
        paper->ThrowToPoint(hit->point);
    else
        paper->Init(ray.direction);
}

}  // namespace Velkin
