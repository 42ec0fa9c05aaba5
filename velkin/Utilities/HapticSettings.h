#pragma once

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Utils/SingletonData.h"

namespace Velkin::Utilities {

// Amplitude and duration of the light, medium and heavy impact patterns, in the haptic
// service's own units.
class HapticSettings : public SingletonData<HapticSettings> {
public:
    int lightAmplitude = 0;
    int lightDuration = 0;
    int mediumAmplitude = 0;
    int mediumDuration = 0;
    int heavyAmplitude = 0;
    int heavyDuration = 0;

    static void Describe(Engine::TypeBuilder& type);
};

}  // namespace Velkin::Utilities
