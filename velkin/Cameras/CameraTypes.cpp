#include "engine/core/TypeRegistry.h"
#include "velkin/Cameras/AttachSelfToCameraOnStart.h"
#include "velkin/Cameras/CameraPlayerAutoFollow.h"
#include "velkin/Cameras/CameraShaker.h"
#include "velkin/Cameras/HideNearCamera.h"
#include "velkin/Cameras/MainCameraShaker.h"
#include "velkin/Cameras/ScreenFlash.h"
#include "velkin/Cameras/SetCameraPriority.h"
#include "velkin/Cameras/ShakeCameraOnEnable.h"
#include "velkin/Cameras/ShakeProfile.h"
#include "velkin/FrameworkTypes.h"

namespace Velkin {

void RegisterCameraTypes(Engine::TypeRegistry& types) {
    types.Register<Cameras::ShakeProfile>();
    types.Register<Cameras::CameraShaker>();
    // Its Describe calls CameraShaker's first, so the inherited method is described for this type
    // as well.
    types.Register<Cameras::MainCameraShaker>();
    types.Register<Cameras::CameraPlayerAutoFollow>();
    types.Register<Cameras::AttachSelfToCameraOnStart>();
    types.Register<Cameras::HideNearCamera>();
    // The three priority switches are declared in the global namespace, hence no Cameras:: here.
    types.Register<SetCameraPriorityOnGameRun>();
    types.Register<SetCameraPriorityOnGameWin>();
    types.Register<SetCameraPriorityAfter>();
    types.Register<Cameras::ShakeCameraOnEnable>();
    types.Register<Cameras::ScreenFlash>();
}

}  // namespace Velkin
