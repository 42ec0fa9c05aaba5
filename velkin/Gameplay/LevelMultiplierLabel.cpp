#include "velkin/Gameplay/LevelMultiplierLabel.h"

#include "velkin/Gameplay/LevelReward.h"

namespace Velkin {

Common::TrackableValue<float>* LevelMultiplierLabel::FindTrackable() {
    auto* levelReward = Find<Gameplay::LevelReward>();
    if (!levelReward) return nullptr;
    SetTrackableOwner(levelReward);
    return &levelReward->multiplier;
}

}  // namespace Velkin
