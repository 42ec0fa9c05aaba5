/*
 * Describes the four shake settings by name for the type registry; CameraShaker reads them when it
 * plays a shake.
 */
#include "velkin/Cameras/ShakeProfile.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin::Cameras {

void ShakeProfile::Describe(Engine::TypeBuilder& type) {
    type.Field("frequency", &ShakeProfile::frequency)
        .Field("intensity", &ShakeProfile::intensity)
        .Field("time", &ShakeProfile::time)
        .Field("delay", &ShakeProfile::delay);
}

}  // namespace Velkin::Cameras
