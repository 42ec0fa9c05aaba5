/*
 * Resolves a destination, caches it and builds a world or local move from it. The cache lets half
 * mode and the tween builder share one value, while a point given through SetEndPoint is flagged
 * so that later builds keep it.
 */
#include "velkin/Animations/MovementAnimation.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"

namespace Velkin::Animations {

void MovementAnimation::Describe(Engine::TypeBuilder& type) {
    DAnimation::Describe(type);
    type.Field("_axis", &MovementAnimation::_axis)
        .Field("_isFrom", &MovementAnimation::_isFrom)
        .Field("_isLocal", &MovementAnimation::_isLocal)
        .Field("_endPoint", &MovementAnimation::_endPoint)
        .Field("_isHalf", &MovementAnimation::_isHalf)
        .Field("isEndPointModee", &MovementAnimation::isEndPointModee);
}

glm::vec3 MovementAnimation::Destination() {
    // Filled on first use and then reused, so repeated calls agree until the cache is reset.
    if (!_calculatedDestination) {
        if (isEndPointModee) {
            _calculatedDestination = _endPoint;
        } else {
            glm::vec3 d(0);
            // The enum's value is the vector index, so it must lie between 0 and 2; the other two
            // axes stay 0.
            d[static_cast<int>(_axis)] = CalculatedTo();
            _calculatedDestination = d;
        }
    }
    return *_calculatedDestination;
}

Engine::Tween MovementAnimation::CreateTween() {
    // Dropping the cached value makes this build read the fields or the end value again; a custom
    // point has no other copy, so it must stay.
    if (!_isCustomDestination) _calculatedDestination.reset();
    const glm::vec3 destination = Destination();
    Engine::Transform& target = Target();
    return _isLocal ? Engine::Tweens::MoveLocal(target, destination, CalculatedDuration())
                    : Engine::Tweens::Move(target, destination, CalculatedDuration());
}

void MovementAnimation::OnBeforeFirstPlayAndInit() {
    if (!_isHalf) return;
    const glm::vec3 destination = Destination();
    Engine::Transform& target = Target();
    if (_isLocal)
        target.SetLocalPosition(target.LocalPosition() - destination);
    else
        target.SetPosition(target.Position() - destination);
    // Placed at x = 5 with destination 2, the object steps back to 3 and the stored destination
    // becomes 4. Duration doubles too, so the ratio of distance to time is unchanged.
    _calculatedDestination = destination * 2.0f;
    SetCalculatedDuration(CalculatedDuration() * 2);
}

DAnimation* MovementAnimation::SetEndPoint(const glm::vec3& endPoint) {
    // Not rebuilt here: a built, non-relative animation takes the new point at ReInit.
    _calculatedDestination = endPoint;
    isEndPointModee = true;
    _isCustomDestination = true;
    return this;
}

}  // namespace Velkin::Animations
