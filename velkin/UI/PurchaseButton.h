#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/CanvasText.h"
#include "velkin/Common/Event.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/UI/DButton.h"

namespace Velkin::UI {

// A button with a price: it follows the player's money and is interactive only while the
// money covers the cost. Changing the cost re-labels at once but re-checks affordability
// only with the next change of money or the next enabling.
class PurchaseButton : public DButton {
public:
    Engine::Ref<Engine::CanvasText> priceLabel;
    std::vector<Engine::Ref<Engine::CanvasText>> otherActivityAssociatedLabels;
    float _cost = 0;

    static void Describe(Engine::TypeBuilder& type);

    float Cost() const { return _cost; }
    void SetCost(float value);

    void UpdateInteractivity(float money);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Engine::Ref<Databases::GameProgressionDatabase> _db;
    Common::Event<float>::Handle _moneyHandle = 0;
};

}  // namespace Velkin::UI
