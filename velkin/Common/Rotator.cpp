/*
 * Spins an object about one local axis. Creation finds an optional rigid body, draws the speed and
 * turns the axis choice into a unit vector; each chosen update then scales that vector by speed,
 * factor and frame time.
 */
#include "velkin/Common/Rotator.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/Utilities/DMath.h"

namespace Velkin::Common {

void Rotator::Describe(Engine::TypeBuilder& type) {
    type.Field("_speed", &Rotator::_speed)
        .Field("speed", &Rotator::speed)
        .Field("_randomizeSign", &Rotator::_randomizeSign)
        .Field("_axis", &Rotator::_axis)
        .Field("_updateType", &Rotator::_updateType)
        .Field("_useRigidbody", &Rotator::_useRigidbody)
        .Field("speedFactor", &Rotator::speedFactor)
        .Field("isRandom", &Rotator::isRandom)
        .Method("RecalculateSpeed", &Rotator::RecalculateSpeed)
        .Method("SwitchRandomness", &Rotator::SwitchRandomness);
}

void Rotator::OnCreated() {
    _rigidbody = GetSceneObject().GetComponent<Engine::Rigidbody>();
    RecalculateSpeed();
    InitTorqueVector();
}

// Without isRandom both ends of the range equal `speed`. A new draw replaces any value given to
// SetCalculatedSpeed.
void Rotator::RecalculateSpeed() {
    _calculatedSpeed = Utilities::DMath::RandomFloat(Speed());
    if (_randomizeSign) _calculatedSpeed *= static_cast<float>(Utilities::DMath::RandomSign());
}

// Runs at creation, so a later change of _axis has no effect until this is called again.
void Rotator::InitTorqueVector() {
    switch (_axis) {
        case Axis::X: _torqueVector = {1, 0, 0}; break;
        case Axis::Y: _torqueVector = {0, 1, 0}; break;
        case Axis::Z: _torqueVector = {0, 0, 1}; break;
        default: _torqueVector = {0, 0, 0}; break;
    }
}

void Rotator::Rotate() {
    const float dt = Engine::Runtime::Current().GetTime().DeltaTime();
    // Speed 90, factor 0.5 and a step of 0.02 s give 90 * 0.5 * 0.02 = 0.9 degrees.
    const glm::vec3 increment = _torqueVector * _calculatedSpeed * speedFactor * dt;
    Engine::Rigidbody* body = _useRigidbody ? _rigidbody.Get() : nullptr;
    if (!body) {
        GetTransform().Rotate(increment);
        return;
    }
    // Multiplying on the right applies the increment about the object's own axes; the other order
    // would turn it about the world's.
    body->MoveRotation(GetTransform().Rotation() * Engine::Transform::EulerToQuat(increment));
}

}  // namespace Velkin::Common
