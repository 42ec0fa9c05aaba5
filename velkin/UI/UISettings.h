#pragma once

#include "engine/core/TypeRegistry.h"
#include "velkin/Utilities/SingletonData.h"

namespace Velkin::UI {

// Timing of the finish screens.
class UISettings : public Utilities::SingletonData<UISettings> {
public:
    float winWindowOpenDelay = 1;
    float loseWindowOpenDelay = 1;

    // The shipped asset, or the defaults when the build lacks it.
    static const UISettings& InstanceOrDefaults() {
        static const UISettings defaults;
        const UISettings* shipped = Instance();
        return shipped ? *shipped : defaults;
    }

    static void Describe(Engine::TypeBuilder& type) {
        type.Field("winWindowOpenDelay", &UISettings::winWindowOpenDelay)
            .Field("loseWindowOpenDelay", &UISettings::loseWindowOpenDelay);
    }
};

}  // namespace Velkin::UI
