#include "velkin/AI/StockPileGoal.h"

#include "engine/core/TypeRegistry.h"
#include "velkin/Utilities/ActivationSugar.h"

namespace Velkin::AI {

void StockPileGoal::OnStart() { _stockPile = Engine::Ref<StockPile>(Get<StockPile>()); }

void StockPileGoal::OnUpdate() {
    const StockPile* pile = _stockPile.Get();
    if (_reached || !pile || pile->Gathered() < pile->_maxHeld) return;
    _reached = true;
    Utilities::ActivationSugar::On(_celebration.Get());
}

void StockPileGoal::Describe(Engine::TypeBuilder& type) { type.Field("_celebration", &StockPileGoal::_celebration); }

}  // namespace Velkin::AI
