/*
 * Gives the six amplitude and duration fields their registered names through one chained builder
 * call. The names are separate strings, so renaming a member does not change its registered name.
 */
#include "velkin/Utilities/HapticSettings.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin::Utilities {

void HapticSettings::Describe(Engine::TypeBuilder& type) {
    type.Field("lightAmplitude", &HapticSettings::lightAmplitude)
        .Field("lightDuration", &HapticSettings::lightDuration)
        .Field("mediumAmplitude", &HapticSettings::mediumAmplitude)
        .Field("mediumDuration", &HapticSettings::mediumDuration)
        .Field("heavyAmplitude", &HapticSettings::heavyAmplitude)
        .Field("heavyDuration", &HapticSettings::heavyDuration);
}

}  // namespace Velkin::Utilities
