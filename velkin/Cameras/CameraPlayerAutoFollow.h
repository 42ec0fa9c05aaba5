#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Velkin::Cameras {

// Points the virtual camera on its object at the scene's rider at start: follow, look at,
// or both.
class CameraPlayerAutoFollow : public Engine::Component {
public:
    bool _follow = false;
    bool _lookAt = false;

    // Without a virtual camera here or a rider in the scene nothing changes.
    void UpdateCameraTarget();

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override { UpdateCameraTarget(); }
};

}  // namespace Velkin::Cameras
