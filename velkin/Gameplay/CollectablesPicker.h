#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Common/Event.h"

namespace Velkin::Gameplay {

// Collects what its object's trigger contacts touch: the first contact with an unpicked
// collectable picks it for this object. Contacts with anything else, or with a
// collectable already picked, pass.
class CollectablesPicker : public Engine::Component {
public:
    // Raised after each pick, with the picker's own scene object.
    Common::Event<Engine::SceneObject*> Picked;

    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnTriggerBegin(Engine::Collider& other) override;
};

// Pulls its object toward the rider once the rider touches one of its triggers: a step
// per frame (not per second), starting at `magnetStartForce` and growing by the factor
// `magnetForceIncrease` every frame. Before the first touch it does not move.
class MagnetizeToPlayer : public Engine::Component {
public:
    float magnetStartForce = 0.1f;
    float magnetForceIncrease = 1.01f;

    void StartMagnetize() { _magnetForceFactor = magnetStartForce; }
    float MagnetForceFactor() const { return _magnetForceFactor; }
    glm::vec3 MagnetForce() const { return _magnetForce; }

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(Engine::Collider& other) override;

private:
    Engine::Ref<Engine::Transform> _player;
    glm::vec3 _magnetForce{0};
    float _magnetForceFactor = 0;
};

}  // namespace Velkin::Gameplay
