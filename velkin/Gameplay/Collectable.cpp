#include "velkin/Gameplay/Collectable.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/Gameplay/Health.h"
#include "velkin/Utilities/ActivationSugar.h"
#include "velkin/Databases/CommonLazyFacade.h"
#include "velkin/Utilities/HealthSugar.h"

namespace Velkin::Gameplay {

void Collectable::Pick(Engine::SceneObject* owner) {
    if (_isPicked) throw Engine::Error("Already picked!");
    // Set before OnPick runs, so a pick made from within the effect raises the error instead of
    // granting it twice.
    _isPicked = true;
    // A lifetime of 0 still counts as a removal; only a negative one keeps the object.
    if (_lifeTimeAfterPick >= 0) Utilities::HealthSugar::KillSelf(&GetSceneObject(), _lifeTimeAfterPick, false);
    OnPick(owner);
}

void Coin::OnPick(Engine::SceneObject*) {
    if (Databases::GameProgressionDatabase* db = Utilities::CommonLazyFacade::_db())
        db->Money.SetValue(db->Money.Value() + static_cast<float>(_cost));
    Utilities::ActivationSugar::On(_pickEffect.Get());
}

void Collectable::Describe(Engine::TypeBuilder& type) {
    type.Field("_lifeTimeAfterPick", &Collectable::_lifeTimeAfterPick);
}

void Coin::Describe(Engine::TypeBuilder& type) {
    // The base fields are described here as well, so a coin's template can set _lifeTimeAfterPick.
    Collectable::Describe(type);
    type.Field("_cost", &Coin::_cost).Field("_pickEffect", &Coin::_pickEffect);
}

}  // namespace Velkin::Gameplay

namespace Velkin {

void InstantCureBonus::OnPick(Engine::SceneObject* owner) {
    Gameplay::Health* health = owner ? owner->GetComponent<Gameplay::Health>() : nullptr;
    if (!health) {
        Engine::Log::Error("InstantCureBonus on '" + GetSceneObject().Name() + "' was picked by '" +
                           (owner ? owner->Name() : std::string("nothing")) + "', which has no Health to heal.");
        // Pick has already marked the bonus and scheduled its removal, so returning here does not
        // make it available again.
        return;
    }
    health->Heal(_healPoints);
}

void InstantCureBonus::Describe(Engine::TypeBuilder& type) {
    Collectable::Describe(type);
    type.Field("_healPoints", &InstantCureBonus::_healPoints);
}

}  // namespace Velkin
