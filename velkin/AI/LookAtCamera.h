#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin {

// Turns its object every frame to look along the line from the main camera to it, so a
// world-space label reads the way the camera looks.
class LookAtCamera : public Utilities::SmartScript {
protected:
    void OnCreated() override;
    void OnLateUpdate() override;

private:
    Engine::Ref<Engine::Transform> _cameraTransform;
};

}  // namespace Velkin
