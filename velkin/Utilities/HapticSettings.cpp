#include "velkin/Utilities/HapticSettings.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin::Utilities {

void HapticSettings::Describe(Engine::TypeBuilder& type) {
    type.Field("lightAmplitude", &HapticSettings::lightAmplitude).Range(0, 255).Required()
        .Field("lightDuration", &HapticSettings::lightDuration).Range(0, 1000).Required()
        .Field("mediumAmplitude", &HapticSettings::mediumAmplitude).Range(0, 255).Required()
        .Field("mediumDuration", &HapticSettings::mediumDuration).Range(0, 1000).Required()
        .Field("heavyAmplitude", &HapticSettings::heavyAmplitude).Range(0, 255).Required()
        .Field("heavyDuration", &HapticSettings::heavyDuration).Range(0, 1000).Required();
}

}  // namespace Velkin::Utilities
