/*
 * Resolves Euler angles from the end point or from a single axis, caches them and builds a world
 * or local rotation. Angles set from code are flagged so that they outlast the reset at each
 * build.
 */
#include "velkin/Animations/RotateAnimation.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"

namespace Velkin::Animations {

void RotateAnimation::Describe(Engine::TypeBuilder& type) {
    DAnimation::Describe(type);
    type.Field("_axis", &RotateAnimation::_axis)
        .Field("_endPoint", &RotateAnimation::_endPoint)
        .Field("_isLocal", &RotateAnimation::_isLocal)
        .Field("isEndPointMode", &RotateAnimation::isEndPointMode);
}

glm::vec3 RotateAnimation::Angles() {
    if (!_calculatedDestination) {
        const float end = CalculatedTo();  // drawn in either mode
        glm::vec3 angles = _endPoint;
        if (!isEndPointMode) {
            angles = glm::vec3(0);
            // The enum's value picks the component, so it must lie between 0 and 2; an end value
            // of 90 turns that axis only.
            angles[static_cast<int>(_axis)] = end;
        }
        _calculatedDestination = angles;
    }
    return *_calculatedDestination;
}

Engine::Tween RotateAnimation::CreateTween() {
    // Without the reset, a rebuild would reuse the angles of the build before; custom angles are
    // kept because they live only in this cache.
    if (!_isCustomDestination) _calculatedDestination.reset();
    const glm::vec3 angles = Angles();
    Engine::Transform& own = GetTransform();
    return _isLocal ? Engine::Tweens::RotateLocal(own, angles, CalculatedDuration(), Engine::RotateMode::FullTurns)
                    : Engine::Tweens::Rotate(own, angles, CalculatedDuration(), Engine::RotateMode::FullTurns);
}

// Leaves _endPoint untouched and does not rebuild; the next CreateTween picks the angles up.
DAnimation* RotateAnimation::SetEndPoint(const glm::vec3& endPoint) {
    _calculatedDestination = endPoint;
    isEndPointMode = true;
    _isCustomDestination = true;
    return this;
}

}  // namespace Velkin::Animations
