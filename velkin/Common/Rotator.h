#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/physics/Rigidbody.h"
#include "velkin/Common/Axis.h"
#include "velkin/Common/UpdateTypeComponent.h"

namespace Velkin::Common {

// Turns its object about one of its own axes at a constant speed (degrees per second of
// game time), fixed or drawn once from a range with an optional random sign. With
// `_useRigidbody` it turns the body through the physics engine, so it pushes what it meets.
class Rotator : public UpdateTypeComponent {
public:
    glm::vec2 _speed{0, 0};
    float speed = 0;
    bool _randomizeSign = false;
    Axis _axis = Axis::Z;
    bool _useRigidbody = false;
    float speedFactor = 1;
    bool isRandom = false;

    glm::vec2 Speed() const { return isRandom ? _speed : glm::vec2(speed, speed); }
    float CalculatedSpeed() const { return _calculatedSpeed; }
    void SetCalculatedSpeed(float value) { _calculatedSpeed = value; }

    void RecalculateSpeed();
    // The speed in use changes only at the next RecalculateSpeed.
    void SwitchRandomness() { isRandom = !isRandom; }
    void InitTorqueVector();
    void Rotate();

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnCreated() override;
    void OnChosenUpdate() override { Rotate(); }

private:
    float _calculatedSpeed = 0;
    glm::vec3 _torqueVector{0};
    Engine::Ref<Engine::Rigidbody> _rigidbody;
};

}  // namespace Velkin::Common
