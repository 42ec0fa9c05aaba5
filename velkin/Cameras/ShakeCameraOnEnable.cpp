#include "velkin/Cameras/ShakeCameraOnEnable.h"

#include "engine/core/Runtime.h"
#include "velkin/Cameras/MainCameraShaker.h"

namespace Velkin::Cameras {

void ShakeCameraOnEnable::OnEnabled() {
    ShakeProfile* profile = _profile.Get();
    if (!profile) return;
    if (MainCameraShaker* shaker = Engine::Runtime::Current().Scenes().FindFirst<MainCameraShaker>()) shaker->Shake(profile);
}

}  // namespace Velkin::Cameras
