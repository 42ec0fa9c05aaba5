#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "velkin/Utilities/SmartScript.h"

// Turns its object every frame to look along the line from the main camera to it, so a
// world-space label reads the way the camera looks.
class LookAtCamera : public Velkin::Utilities::SmartScript {
protected:
    void OnCreated() override { FindCamera(); }
    void OnLateUpdate() override;

private:
    // A label made before the camera (or outliving it across a scene change) looks again.
    void FindCamera();

    Engine::Ref<Engine::Transform> _cameraTransform;
};
