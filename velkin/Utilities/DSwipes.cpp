/*
 * Follows touches every frame and tells subscribers when one has travelled far enough to be a
 * swipe. OnUpdate maintains the two positions, DetectSwipe compares them and picks a direction,
 * and Publish calls the handlers in subscription order.
 */
#include "velkin/Utilities/DSwipes.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace Velkin::Utilities {

void DSwipes::Describe(Engine::TypeBuilder& type) {
    type.Field("detectSwipeOnlyAfterRelease", &DSwipes::detectSwipeOnlyAfterRelease)
        .Field("minDistanceForSwipe", &DSwipes::minDistanceForSwipe)
        .Field("fingerDownPosition", &DSwipes::fingerDownPosition)
        .Field("fingerUpPosition", &DSwipes::fingerUpPosition);
}

DSwipes::HandlerId DSwipes::SubscribeSwipeHappened(Handler handler) {
    // Ids only count up, so an id kept after unsubscribing does not match a later handler.
    const HandlerId id = _nextId++;
    auto next = std::make_shared<List>(*_swipeHappened);
    next->push_back({id, std::make_shared<const Handler>(std::move(handler))});
    _swipeHappened = std::move(next);
    return id;
}

void DSwipes::UnsubscribeSwipeHappened(HandlerId id) {
    auto next = std::make_shared<List>();
    for (const Entry& entry : *_swipeHappened)
        if (entry.id != id) next->push_back(entry);
    // An unknown or already removed id leaves the sizes equal, and the current list stays in
    // place.
    if (next->size() != _swipeHappened->size()) _swipeHappened = std::move(next);
}

std::size_t DSwipes::SwipeHappenedCount() { return _swipeHappened->size(); }

void DSwipes::Publish(const SwipeData& data) {
    // The list of this moment: a handler may subscribe or unsubscribe while it runs.
    const std::shared_ptr<const List> handlers = _swipeHappened;
    // A handler removed during this loop is still called in it, while one added is first called at
    // the next publication.
    for (const Entry& entry : *handlers) (*entry.handler)(data);
}

void DSwipes::OnUpdate() {
    // A copy: a handler may touch the input state, and the list must stay put meanwhile.
    const std::vector<Engine::Touch> touches = Engine::Runtime::Current().GetInput().Touches();
    for (const Engine::Touch& touch : touches) {
        switch (touch.phase) {
        case Engine::TouchPhase::Began:
            // Both positions start at the touch point, so travel is not measured from where an
            // earlier touch ended.
            fingerUpPosition = touch.position;
            fingerDownPosition = touch.position;
            break;
        case Engine::TouchPhase::Moved:
            if (detectSwipeOnlyAfterRelease) break;
            fingerDownPosition = touch.position;
            DetectSwipe();
            break;
        case Engine::TouchPhase::Ended:
            fingerDownPosition = touch.position;
            DetectSwipe();
            break;
        default:
            break;
        }
    }
}

void DSwipes::DetectSwipe() {
    const float dx = fingerDownPosition.x - fingerUpPosition.x;
    const float dy = fingerDownPosition.y - fingerUpPosition.y;
    // Equal travel on both axes counts as horizontal: (12, 12) is Right, while (5, -20) is Down.
    const SwipeDirection direction = std::abs(dy) > std::abs(dx) ? (dy > 0 ? SwipeDirection::Up : SwipeDirection::Down)
                                                                 : (dx > 0 ? SwipeDirection::Right : SwipeDirection::Left);
    if (std::abs(dy) <= minDistanceForSwipe && std::abs(dx) <= minDistanceForSwipe) return;
    if (SwipeHappenedCount() > 0) Publish({fingerDownPosition, fingerUpPosition, direction});
    // The reference moves even when nobody is subscribed. With a minimum of 10, a drag from x = 0
    // that swipes at 12 must pass 22 to swipe right again.
    fingerUpPosition = fingerDownPosition;
}

}  // namespace Velkin::Utilities
