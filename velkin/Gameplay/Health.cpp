/*
 * Keeps an object's health points, which damage lowers and healing raises up to a maximum. Changes
 * pass through SetCurrentPoints, so PointsChanged fires for each of them, including the first fill
 * in OnCreated. The death that damage causes places an effect, tells the listeners and destroys
 * the object.
 */
#include "velkin/Gameplay/Health.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace Velkin::Gameplay {

void Health::Describe(Engine::TypeBuilder& type) {
    type.Field("_maxPoints", &Health::_maxPoints)
        .Field("_healthData", &Health::_healthData)
        .Field("_hitEffect", &Health::_hitEffect)
        .Field("_deathEffect", &Health::_deathEffect)
        .Field("isHealthDataMode", &Health::isHealthDataMode)
        .Field("particlesAreEnabled", &Health::particlesAreEnabled);
}

float Health::MaxPoints() const {
    if (!isHealthDataMode) return _maxPoints;
    const HealthData* data = _healthData.Get();
    // OnCreated comes through here, so a missing asset raises as soon as the object is created.
    if (!data) throw Engine::Error("Health data is not attached!");
    return static_cast<float>(data->maxPoints);
}

void Health::SetCurrentPoints(float points) {
    _currentPoints = points;
    PointsChanged.Invoke();
}

void Health::OnCreated() { SetCurrentPoints(MaxPoints()); }

void Health::ApplyDamage(Engine::SceneObject* attacker, float damagePoints) {
    if (damagePoints <= 0) throw Engine::Error("Damage points should be positive!");
    if (IsDead()) return;
    // Not clamped at zero: 10 points less 25 leaves -15, and listeners can see that value.
    SetCurrentPoints(_currentPoints - damagePoints);
    // Set after the change so PointsChanged listeners still see the previous attacker.
    _lastAttacker = attacker;
    if (IsDead()) {
        // The effect takes its place from this object's transform, so it and Died come before the
        // destruction.
        PlaceEffect(_deathEffect);
        Died.Invoke();
        Engine::Destroy(GetSceneObject());
    } else {
        PlaceEffect(_hitEffect);
        Damaged.Invoke();
    }
}

void Health::Heal(float healPoints) {
    if (healPoints <= 0) throw Engine::Error("Heal points should be positive!");
    const float max = MaxPoints();
    // With a maximum of 100, healing 90 by 25 gives 100, and by 5 gives 95.
    SetCurrentPoints(_currentPoints + healPoints < max ? _currentPoints + healPoints : max);
}

void Health::SetMaxPoints(float newMaxPoints, bool needRefill) {
    if (newMaxPoints <= 0) throw Engine::Error("Max points should be positive!");
    _maxPoints = newMaxPoints;
    // Refills through MaxPoints, so in health data mode the asset's value is used, not the new
    // one.
    if (needRefill) SetCurrentPoints(MaxPoints());
}

void Health::PlaceEffect(const Engine::Ref<Engine::SceneObject>& effect) const {
    const Engine::SceneObject* original = effect.Get();
    if (!original) return;
    const Engine::Transform& here = GetTransform();
    Engine::Instantiate(*original, here.Position(), here.Rotation());
}

}  // namespace Velkin::Gameplay
