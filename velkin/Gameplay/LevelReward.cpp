/*
 * Computes the reward from the content-set base amount, the runtime multiplier and the progression
 * record.
 */
#include "velkin/Gameplay/LevelReward.h"

#include "engine/core/TypeRegistry.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Utilities/LazySugar.h"

namespace Velkin::Gameplay {

float LevelReward::Reward() {
    auto* db = Utilities::LazySugar::FindLazy<Databases::GameProgressionDatabase>();
    // Without a record the bonus is simply zero.
    const int passed = db ? db->PassedLevels.Value() : 0;
    // The multiplier leaves the bonus alone: base 50, multiplier 2 and 3 passed levels give 100 +
    // 15 = 115.
    return _reward * multiplier.Value() + static_cast<float>(passed) * kBonusPerPassedLevel;
}

void LevelReward::Describe(Engine::TypeBuilder& type) { type.Field("_reward", &LevelReward::_reward); }

}  // namespace Velkin::Gameplay
