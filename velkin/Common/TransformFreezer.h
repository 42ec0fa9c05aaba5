#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Velkin::Common {

// Pins the chosen world coordinates, and optionally the world rotation, to where the
// object was when the component was created, whatever its parent or physics do to it.
class TransformFreezer : public Engine::Component {
public:
    bool freezeX = false;
    bool freezeY = false;
    bool freezeZ = false;
    bool freezeRotation = false;
    glm::vec3 initialPosition{0};
    glm::quat initialRotation{1, 0, 0, 0};

    void HandlePosition();
    void HandleRotation();

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnCreated() override;
    void OnUpdate() override {
        HandlePosition();
        HandleRotation();
    }
};

}  // namespace Velkin::Common
