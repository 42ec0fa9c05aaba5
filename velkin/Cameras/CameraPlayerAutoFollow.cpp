#include "velkin/Cameras/CameraPlayerAutoFollow.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/VirtualCamera.h"
#include "velkin/Utilities/GameHooks.h"

namespace Velkin::Cameras {

void CameraPlayerAutoFollow::UpdateCameraTarget() {
    auto* camera = GetSceneObject().GetComponent<Engine::VirtualCamera>();
    if (!camera) return;
    const Utilities::GameHooks* game = Utilities::GameHooks::Find();
    Engine::SceneObject* rider = game ? game->Rider() : nullptr;
    if (!rider) return;
    if (_follow) camera->SetFollow(rider);
    if (_lookAt) camera->SetLookAt(rider);
}

void CameraPlayerAutoFollow::Describe(Engine::TypeBuilder& type) {
    type.Field("_follow", &CameraPlayerAutoFollow::_follow).Field("_lookAt", &CameraPlayerAutoFollow::_lookAt);
}

}  // namespace Velkin::Cameras
