#pragma once

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Utils/SingletonData.h"

namespace Velkin::UI {

// Timing of the finish screens.
class UISettings : public Utilities::SingletonData<UISettings> {
public:
    float winWindowOpenDelay = 1;
    float loseWindowOpenDelay = 1;

    static void Describe(Engine::TypeBuilder& type);
};

}  // namespace Velkin::UI
