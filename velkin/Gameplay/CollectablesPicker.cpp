/*
 * Handles pick-ups on contact: one component picks what its object touches, the other draws its
 * own object toward the rider. The pull starts on contact with the rider and then moves the object
 * a little further each frame.
 */
#include "velkin/Gameplay/CollectablesPicker.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "velkin/Gameplay/ICollectable.h"
#include "velkin/Gameplay/Player.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Gameplay {

void CollectablesPicker::OnTriggerBegin(Engine::Collider& other) {
    ICollectable* collectable = other.GetSceneObject().GetComponent<ICollectable>();
    // Pick throws on a second call, and a picked object can stay in the scene for a while, so
    // repeated contacts are filtered out here.
    if (!collectable || collectable->IsPicked()) return;
    Engine::SceneObject& self = GetSceneObject();
    collectable->Pick(&self);
    Picked.Invoke(&self);
}

void MagnetizeToPlayer::OnStart() {
    if (Player* player = Utilities::Lookups::Find<Player>()) _player = &player->GetTransform();
}

void MagnetizeToPlayer::OnUpdate() {
    // Before the first touch the factor is 0 and multiplying leaves it 0. With the defaults the
    // first step is 0.1 * 1.01 = 0.101 and the next 0.10201.
    _magnetForceFactor *= magnetForceIncrease;
    const Engine::Transform* player = _player.Get();
    if (!player || _magnetForceFactor <= 0) return;
    const glm::vec3 toPlayer = player->Position() - GetTransform().Position();
    const float distance = glm::length(toPlayer);
    // Already on the rider: dividing by a zero length would give an invalid direction.
    if (distance <= 0) return;
    // The step grows without bound; past the rider it would overshoot and swing around
    // it, so it ends on the rider instead.
    _magnetForce = toPlayer / distance * std::min(_magnetForceFactor, distance);
    GetTransform().SetPosition(GetTransform().Position() + _magnetForce);
}

void MagnetizeToPlayer::OnTriggerBegin(Engine::Collider& other) {
    // A new contact sets the factor back to the start force, so the growth begins again.
    if (other.GetSceneObject().GetComponent<Player>()) StartMagnetize();
}

void MagnetizeToPlayer::Describe(Engine::TypeBuilder& type) {
    type.Field("magnetStartForce", &MagnetizeToPlayer::magnetStartForce)
        .Field("magnetForceIncrease", &MagnetizeToPlayer::magnetForceIncrease)
        .Method("StartMagnetize", &MagnetizeToPlayer::StartMagnetize);
}

}  // namespace Velkin::Gameplay
