#include "velkin/AI/GathererStateLabel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/AI/Gatherer.h"
#include "velkin/AI/GathererStates.h"

namespace Velkin::AI {

std::string GathererStateLabel::Text(const AIState* state) {
    if (dynamic_cast<const SearchForResource*>(state)) return "Looking for wood";
    if (dynamic_cast<const MoveToSelectedResource*>(state)) return "Off to the wood";
    if (dynamic_cast<const HarvestResource*>(state)) return "Chopping";
    if (dynamic_cast<const ReturnToStockpile*>(state)) return "Carrying home";
    if (dynamic_cast<const PlaceResourcesInStockpile*>(state)) return "Unloading";
    if (dynamic_cast<const Flee*>(state)) return "Fleeing!";
    return {};
}

void GathererStateLabel::OnStart() {
    _gatherer = Engine::Ref<Gatherer>(ParentGet<Gatherer>());
    _label = Engine::Ref<Engine::CanvasText>(GetSceneObject().GetComponentInChildren<Engine::CanvasText>());
}

void GathererStateLabel::OnLateUpdate() {
    const Gatherer* gatherer = _gatherer.Get();
    Engine::CanvasText* label = _label.Get();
    if (!gatherer || !label) return;
    const AIState* state = gatherer->Machine().CurrentState();
    if (state == _shown) return;
    _shown = state;
    label->SetText(Text(state));
}

void GathererStateLabel::Describe(Engine::TypeBuilder&) {}

}  // namespace Velkin::AI
