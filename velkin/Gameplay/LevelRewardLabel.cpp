#include "velkin/Gameplay/LevelRewardLabel.h"

#include "engine/core/TypeRegistry.h"
#include "velkin/Gameplay/LevelReward.h"

namespace Velkin::UI {

Common::TrackableValue<float>* LevelRewardLabel::FindTrackable() {
    auto* levelReward = Find<Gameplay::LevelReward>();
    if (!levelReward) return nullptr;
    // The label owns its snapshot, so the previous one may go only once it is unbound.
    _snapshot = std::make_unique<Common::TrackableValue<float>>(levelReward->Reward());
    return _snapshot.get();
}

void LevelRewardLabel::Describe(Engine::TypeBuilder& type) {
    TrackableValueUI::Describe(type);
    type.Field("_preText", &LevelRewardLabel::_preText);
}

}  // namespace Velkin::UI
