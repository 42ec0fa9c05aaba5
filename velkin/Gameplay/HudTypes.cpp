#include "engine/core/TypeRegistry.h"
#include "velkin/Gameplay/CaughtBySubtitle.h"
#include "velkin/Gameplay/ClaimRewardOnClick.h"
#include "velkin/Gameplay/DeliverySubtitle.h"
#include "velkin/Gameplay/HealthBar.h"
#include "velkin/Gameplay/Lamp.h"
#include "velkin/Gameplay/LevelMultiplierLabel.h"
#include "velkin/Gameplay/LevelReward.h"
#include "velkin/Gameplay/LevelRewardLabel.h"
#include "velkin/Gameplay/Reward.h"
#include "velkin/Registration.h"

namespace Velkin {

void RegisterHudTypes(Engine::TypeRegistry& types) {
    // Rewards and their claim.
    types.Register<Lamp>();
    types.Register<Reward>();
    types.Register<Gameplay::LevelReward>();
    types.Register<ClaimRewardOnClick>();
    // What the HUD shows of the rider's run.
    types.Register<UI::LevelRewardLabel>();
    types.Register<LevelMultiplierLabel>();
    types.Register<Gameplay::DeliverySubtitle>();
    types.Register<Gameplay::CaughtBySubtitle>();
    types.Register<Gameplay::HealthBar>();
}

}  // namespace Velkin
