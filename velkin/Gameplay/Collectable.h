#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Gameplay/ICollectable.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Gameplay {

// A pick-up: picked once, it runs its effect and its object dies `_lifeTimeAfterPick`
// seconds later (through its hit points if it has any, as HealthSugar kills), or stays for
// good when that is negative. The delay leaves time for the pick effect to play.
class Collectable : public Utilities::SmartScript, public ICollectable {
public:
    float _lifeTimeAfterPick = 1;

    bool IsPicked() const override { return _isPicked; }
    // A second pick raises "Already picked!" and changes nothing.
    void Pick(Engine::SceneObject* owner) override;

    static void Describe(Engine::TypeBuilder& type);

protected:
    virtual void OnPick(Engine::SceneObject* owner) = 0;

private:
    bool _isPicked = false;
};

// Money at once, no flying icons: a coin is picked where the rider already is.
class Coin : public Collectable {
public:
    int _cost = 1;
    Engine::Ref<Engine::SceneObject> _pickEffect;

    Coin() { _lifeTimeAfterPick = 1; }

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnPick(Engine::SceneObject* owner) override;
};

}  // namespace Velkin::Gameplay

namespace Velkin {

// Heals the picker's Health by `_healPoints`.
class InstantCureBonus : public Gameplay::Collectable {
public:
    float _healPoints = 0;

    static void Describe(Engine::TypeBuilder& type);

protected:
    // A picker without hit points is told in the error log; the bonus is spent anyway.
    void OnPick(Engine::SceneObject* owner) override;
};

}  // namespace Velkin
