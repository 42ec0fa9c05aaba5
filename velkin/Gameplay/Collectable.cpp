#include "velkin/Gameplay/Collectable.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "velkin/Gameplay/Health.h"
#include "velkin/Utilities/ActivationSugar.h"
#include "velkin/Utilities/CommonLazyFacade.h"
#include "velkin/Utilities/HealthSugar.h"

namespace Velkin::Gameplay {

void Collectable::Pick(Engine::SceneObject* owner) {
    if (_isPicked) throw Engine::Error("Already picked!");
    _isPicked = true;
    if (_lifeTimeAfterPick >= 0) Utilities::HealthSugar::KillSelf(&GetSceneObject(), _lifeTimeAfterPick, false);
    OnPick(owner);
}

void Coin::OnPick(Engine::SceneObject*) {
    if (Databases::GameProgressionDatabase* db = Utilities::CommonLazyFacade::_db())
        db->Money.SetValue(db->Money.Value() + static_cast<float>(_cost));
    Utilities::ActivationSugar::On(_pickEffect.Get());
}

}  // namespace Velkin::Gameplay

namespace Velkin {

void InstantCureBonus::OnPick(Engine::SceneObject* owner) {
    Gameplay::Health* health = owner ? owner->GetComponent<Gameplay::Health>() : nullptr;
    if (!health) {
        Engine::Log::Error("InstantCureBonus on '" + GetSceneObject().Name() + "' was picked by '" +
                           (owner ? owner->Name() : std::string("nothing")) + "', which has no Health to heal.");
        return;
    }
    health->Heal(_healPoints);
}

}  // namespace Velkin
