/*
 * Looks up the virtual camera on this object and the first Player in the scene, then hands the
 * player's object to that camera.
 */
#include "velkin/Cameras/CameraPlayerAutoFollow.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/VirtualCamera.h"
#include "velkin/Gameplay/Player.h"

namespace Velkin::Cameras {

void CameraPlayerAutoFollow::UpdateCameraTarget() {
    auto* camera = GetSceneObject().GetComponent<Engine::VirtualCamera>();
    if (!camera) return;
    auto* player = Engine::Runtime::Current().Scenes().FindFirst<Player>();
    if (!player) return;
    // A flag that is off leaves its target as it was instead of clearing it.
    if (_follow) camera->SetFollow(&player->GetSceneObject());
    if (_lookAt) camera->SetLookAt(&player->GetSceneObject());
}

void CameraPlayerAutoFollow::Describe(Engine::TypeBuilder& type) {
    type.Field("_follow", &CameraPlayerAutoFollow::_follow).Field("_lookAt", &CameraPlayerAutoFollow::_lookAt);
}

}  // namespace Velkin::Cameras
