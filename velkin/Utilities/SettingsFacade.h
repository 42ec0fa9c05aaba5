#pragma once

#include "velkin/Utils/CoreSettings.h"

namespace Velkin::Utilities {

// Short names for the most read settings assets.
class SettingsFacade {
public:
    static Utils::CoreSettings* _coreData() { return Utils::CoreSettings::Instance(); }
};

}  // namespace Velkin::Utilities
