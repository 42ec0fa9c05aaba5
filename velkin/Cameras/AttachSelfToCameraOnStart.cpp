/*
 * Moves the object under the main camera once, at start; when there is no main camera it logs an
 * error and leaves the object where it is.
 */
#include "velkin/Cameras/AttachSelfToCameraOnStart.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/CameraComponent.h"

namespace Velkin::Cameras {

void AttachSelfToCameraOnStart::OnStart() {
    Engine::CameraComponent* camera = Engine::CameraComponent::Main();
    if (!camera) {
        Engine::Log::Error("AttachSelfToCameraOnStart on '" + GetSceneObject().Name() + "' found no camera");
        return;
    }
    Engine::Transform& transform = GetTransform();
    transform.SetParent(&camera->GetTransform(), true);
    // Set after SetParent because a local position is measured from the parent. With
    // _isZeroLocalPosition on, swift is ignored.
    transform.SetLocalPosition(_isZeroLocalPosition ? glm::vec3(0.0f) : swift);
}

void AttachSelfToCameraOnStart::Describe(Engine::TypeBuilder& type) {
    type.Field("_isZeroLocalPosition", &AttachSelfToCameraOnStart::_isZeroLocalPosition)
        .Field("swift", &AttachSelfToCameraOnStart::swift);
}

}  // namespace Velkin::Cameras
