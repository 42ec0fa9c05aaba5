#include "velkin/Gameplay/DeliverySubtitle.h"

#include "engine/core/TypeRegistry.h"
#include "velkin/Gameplay/AimProgressionTracker.h"
#include "velkin/Utilities/LazySugar.h"

namespace Velkin::Gameplay {

std::string DeliverySubtitle::Text(int hit, int existing) {
    if (existing <= 0) return "The street is done!";
    if (hit >= existing) return "Every paper delivered!";
    if (hit <= 0) return "No paper delivered this time";
    return std::to_string(hit) + " of " + std::to_string(existing) + " papers delivered";
}

void DeliverySubtitle::OnEnabled() {
    Engine::CanvasText* label = _label.Get();
    if (!label) return;
    // Looked up, not created: a scene without targets has no tracker to ask.
    const auto* tracker = Find<AimProgressionTracker>();
    label->SetText(tracker ? Text(tracker->HitAims(), tracker->ExistingAims()) : Text(0, 0));
}

void DeliverySubtitle::Describe(Engine::TypeBuilder& type) { type.Field("_label", &DeliverySubtitle::_label); }

}  // namespace Velkin::Gameplay
