#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Utilities/ILazy.h"
#include "velkin/Utilities/SmartScript.h"
#include "velkin/Utilities/SwipeData.h"

namespace Velkin::Utilities {

// Turns touch movement into four-way swipes. Every touch shares one pair of positions:
// a swipe is recognised when the finger has moved more than minDistanceForSwipe from the
// reference point on either axis, and the reference then moves to the finger, so a long
// drag yields one swipe per stretch.
class DSwipes : public SmartScript, public ILazy {
public:
    using Handler = std::function<void(const SwipeData&)>;
    using HandlerId = std::uint64_t;

    bool detectSwipeOnlyAfterRelease = false;
    float minDistanceForSwipe = 10;  // screen pixels, exclusive
    glm::vec2 fingerDownPosition{0};  // the finger's latest position
    glm::vec2 fingerUpPosition{0};    // the reference point

    // Shared by every DSwipes and outliving scenes. The handler list is replaced as a
    // whole, so adding or removing never disturbs a publication walking the previous one.
    static HandlerId SubscribeSwipeHappened(Handler handler);
    static void UnsubscribeSwipeHappened(HandlerId id);
    static std::size_t SwipeHappenedCount();

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnUpdate() override;

private:
    struct Entry {
        HandlerId id;
        std::shared_ptr<const Handler> handler;
    };
    using List = std::vector<Entry>;

    void DetectSwipe();
    static void Publish(const SwipeData& data);

    static inline std::shared_ptr<const List> _swipeHappened = std::make_shared<const List>();
    static inline HandlerId _nextId = 1;
};

}  // namespace Velkin::Utilities
