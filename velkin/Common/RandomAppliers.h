#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Velkin::Gameplay {

// One-shot start-time jitters, each doing one of Randomizer's jobs (or kicking a body).

// An impulse force and an impulse torque on the object's rigid body, which it needs.
class RandomForcesApplier : public Engine::Component {
public:
    float _forceRange = 0;
    glm::vec3 _forceAxes{1, 1, 1};
    float _torqueRange = 0;
    glm::vec3 _torqueAxes{1, 1, 1};  // content key "__torqueAxes"

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
};

// Turns about the object's own axes by up to `_amplitude` degrees per axis.
class RandomRotationApplier : public Engine::Component {
public:
    float _amplitude = 0;
    glm::vec3 _axes{1, 1, 1};

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
};

// One factor from `_scaleRange` for all axes, on the authored scale when `_isRelative`.
class RandomScaleApplier : public Engine::Component {
public:
    glm::vec2 _scaleRange{1, 1};
    bool _isRelative = false;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
};

// Moves in world space by up to `_amplitude` per axis.
class RandomSwiftApplier : public Engine::Component {
public:
    float _amplitude = 0;
    glm::vec3 _axes{1, 1, 1};

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
};

}  // namespace Velkin::Gameplay
