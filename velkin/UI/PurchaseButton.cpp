#include "velkin/UI/PurchaseButton.h"

#include <string>

#include "engine/core/TypeRegistry.h"
#include "velkin/Databases/CommonLazyFacade.h"
#include "velkin/Utilities/DMath.h"

namespace Velkin::UI {

void PurchaseButton::Describe(Engine::TypeBuilder& type) {
    DButton::Describe(type);
    type.Field("priceLabel", &PurchaseButton::priceLabel)
        .Field("otherActivityAssociatedLabels", &PurchaseButton::otherActivityAssociatedLabels)
        .Field("_cost", &PurchaseButton::_cost);
}

void PurchaseButton::SetCost(float value) {
    // Only the text is rounded; _cost keeps the exact value for the comparison, so 9.6 reads "10$"
    // but 9.7 is enough to buy.
    if (Engine::CanvasText* label = priceLabel.Get())
        label->SetText(std::to_string(Utilities::DMath::Round(value)) + "$");
    _cost = value;
}

void PurchaseButton::OnEnabled() {
    DButton::OnEnabled();
    _db = Engine::Ref<Databases::GameProgressionDatabase>(Utilities::CommonLazyFacade::_db());
    Databases::GameProgressionDatabase* db = _db.Get();
    if (!db) return;  // scenes always carry the record; without one the button keeps its look
    _moneyHandle = db->Money.Changed.Add([this](float money) { UpdateInteractivity(money); }, this);
    // The event tells only of later changes, so the balance of this moment is applied by hand.
    UpdateInteractivity(db->Money.Value());
}

void PurchaseButton::OnDisabled() {
    if (Databases::GameProgressionDatabase* db = _db.Get()) db->Money.Changed.Remove(_moneyHandle);
    _moneyHandle = 0;
    DButton::OnDisabled();
}

void PurchaseButton::UpdateInteractivity(float money) {
    SetIsInteractive(money >= _cost);
    // The state is read back from the button, so the labels fade by what it ended up as and not by
    // the comparison alone.
    const float alpha = IsInteractive() ? 1.0f : _disabledAlpha;
    for (const auto& ref : otherActivityAssociatedLabels)
        if (Engine::CanvasText* label = ref.Get()) label->SetAlpha(alpha);
}

}  // namespace Velkin::UI
