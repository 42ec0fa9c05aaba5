#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Velkin {

// Jitters position, rotation and scale once at start, so repeated street parts differ.
class Randomizer : public Engine::Component {
public:
    bool randomPosition = false;
    float _posAmplitude = 0;
    glm::vec3 _posAxes{1, 1, 1};
    bool randomRotation = false;
    glm::vec2 _rotAmplitude{0, 0};
    glm::vec3 _rotAxes{1, 1, 1};
    bool randomScale = false;
    glm::vec2 _scaleRange{1, 1};
    bool _isRelative = false;

    void RandomPosition();
    void RandomRotation();
    void RandomScale();

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
};

}  // namespace Velkin
