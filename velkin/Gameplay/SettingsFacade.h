#pragma once

#include "velkin/Gameplay/GameplaySettings.h"
#include "velkin/Utils/CoreSettings.h"

namespace Velkin::Utilities {

// Short names for the most read settings assets.
class SettingsFacade {
public:
    static Utils::CoreSettings* _coreData() { return Utils::CoreSettings::Instance(); }
    static Gameplay::GameplaySettings* _gameData() { return Gameplay::GameplaySettings::Instance(); }
};

}  // namespace Velkin::Utilities
