#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Common/Event.h"
#include "velkin/Gameplay/HealthData.h"

namespace Velkin::Gameplay {

// Hit points of anything that can be damaged, healed and destroyed. Once the points reach
// zero the object is dead for good: further damage is ignored, `Died` has been raised
// once and the object's removal is scheduled for the end of the frame. Healing a dead
// object only changes the number.
class Health : public Engine::Component {
public:
    float _maxPoints = 0;
    Engine::Ref<HealthData> _healthData;
    Engine::Ref<Engine::SceneObject> _hitEffect;    // template placed where a survived hit lands
    Engine::Ref<Engine::SceneObject> _deathEffect;  // template placed where the object dies
    bool isHealthDataMode = false;
    bool particlesAreEnabled = true;

    Common::Event<> Died;
    Common::Event<> Damaged;
    Common::Event<> PointsChanged;

    // In data mode the asset's maximum; raises "Health data is not attached!" without one.
    float MaxPoints() const;
    // Sets the component's own maximum, which data mode then ignores.
    void SetMaxPoints(float maxPoints) { _maxPoints = maxPoints; }
    float CurrentPoints() const { return _currentPoints; }
    void SetCurrentPoints(float points);
    Engine::SceneObject* LastAttacker() const { return _lastAttacker.Get(); }
    bool IsDead() const { return _currentPoints <= 0; }

    void ApplyDamage(Engine::SceneObject* attacker, float damagePoints);
    void Heal(float healPoints);
    // Without a refill nothing is raised and the current points may exceed the new maximum.
    void SetMaxPoints(float newMaxPoints, bool needRefill);

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnCreated() override;

private:
    void PlaceEffect(const Engine::Ref<Engine::SceneObject>& effect) const;

    Engine::Ref<Engine::SceneObject> _lastAttacker;
    float _currentPoints = 0;
};

}  // namespace Velkin::Gameplay
