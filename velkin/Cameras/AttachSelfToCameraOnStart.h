#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

#include <glm/glm.hpp>

namespace Velkin::Cameras {

// Rides along with the scene's camera (screen effects, backdrops): at start the object
// moves under the main camera, at its origin or at `swift` in the camera's space.
class AttachSelfToCameraOnStart : public Engine::Component {
public:
    bool _isZeroLocalPosition = true;
    glm::vec3 swift{0.0f};

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
};

}  // namespace Velkin::Cameras
