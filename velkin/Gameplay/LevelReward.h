#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Common/TrackableValue.h"

namespace Velkin::Gameplay {

// The reward a won level offers on its finish screen: the level's base amount times the
// multiplier, plus a bonus of 5 per level won so far.
class LevelReward : public Engine::Component {
public:
    static constexpr float kBonusPerPassedLevel = 5.0f;

    float _reward = 0;
    Common::TrackableValue<float> multiplier{1.0f};

    // Read from the progression record at each call.
    float Reward();

    static void Describe(Engine::TypeBuilder& type);
};

}  // namespace Velkin::Gameplay
