/*
 * Turns the height and hop ranges into one concrete jump each time a tween is built. A new end
 * point is stored first and then takes effect through ReInit.
 */
#include "velkin/Animations/JumpAnimation.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "velkin/Utilities/DMath.h"

namespace Velkin {

void JumpAnimation::Describe(Engine::TypeBuilder& type) {
    DAnimation::Describe(type);
    type.Field("_isLocal", &JumpAnimation::_isLocal)
        .Field("power", &JumpAnimation::power)
        .Field("_power", &JumpAnimation::_power)
        .Field("steps", &JumpAnimation::steps)
        .Field("_steps", &JumpAnimation::_steps)
        .Field("_endPoint", &JumpAnimation::_endPoint);
}

Engine::Tween JumpAnimation::CreateTween() {
    // With randomness off the range collapses: a power of 2 gives (2, 2), so both bounds are the
    // same.
    const float height = Utilities::DMath::RandomFloat(Power());
    const int jumps = Utilities::DMath::RandomInt(Steps());
    return Engine::Tweens::JumpTo(GetTransform(), _endPoint, height, jumps, CalculatedDuration(), _isLocal);
}

Animations::DAnimation* JumpAnimation::SetEndPoint(const glm::vec3& endPoint) {
    // Must be set before ReInit, because CreateTween reads _endPoint.
    _endPoint = endPoint;
    _isCustomEndPoint = true;
    ReInit(false);
    return this;
}

}  // namespace Velkin
