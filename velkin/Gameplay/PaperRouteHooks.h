#pragma once

#include "velkin/Utilities/GameHooks.h"

namespace Velkin::Gameplay {

// The paper route's answers to the framework: a level scene is one with a Level, the rider
// is the Player, and hit points are a Health.
class PaperRouteHooks final : public Utilities::GameHooks {
public:
    std::optional<int> LevelNumber() const override;
    std::optional<int> NextLevelNumber() const override;
    Engine::SceneObject* Rider() const override;
    bool KillThroughHealth(Engine::SceneObject& target, Engine::SceneObject* killer, float delay,
                           bool checkHierarchy) override;
    bool FinishRewardClaimed() const override;
};

}  // namespace Velkin::Gameplay
