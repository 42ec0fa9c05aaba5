#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/render/CameraComponent.h"

namespace Velkin {

// A billboard: every frame its forward axis points at the camera found at start.
class FaceToCamera : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnStart() override { _mainCamera = Engine::CameraComponent::Main(); }
    void OnUpdate() override {
        if (Engine::CameraComponent* camera = _mainCamera.Get()) GetTransform().LookAt(camera->GetTransform().Position());
    }

private:
    Engine::Ref<Engine::CameraComponent> _mainCamera;
};

}  // namespace Velkin
