/*
 * Passes its settings to the first ScreenFlash and the first MainCameraShaker in the scene, which
 * then run the effects themselves.
 */
#include "velkin/Cameras/ShakeCameraOnEnable.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/Cameras/MainCameraShaker.h"
#include "velkin/Cameras/ScreenFlash.h"

namespace Velkin::Cameras {

void ShakeCameraOnEnable::OnEnabled() {
    Engine::SceneManager& scenes = Engine::Runtime::Current().Scenes();
    // Comes before the profile check, which returns early, so a flash works without a shake
    // profile.
    if (_flash > 0.0f)
        if (ScreenFlash* flash = scenes.FindFirst<ScreenFlash>()) flash->Flash(_flash);
    ShakeProfile* profile = _profile.Get();
    if (!profile) return;
    if (MainCameraShaker* shaker = scenes.FindFirst<MainCameraShaker>()) shaker->Shake(profile);
}

void ShakeCameraOnEnable::Describe(Engine::TypeBuilder& type) {
    type.Field("_profile", &ShakeCameraOnEnable::_profile).Field("_flash", &ShakeCameraOnEnable::_flash);
}

}  // namespace Velkin::Cameras
