#pragma once

// Internal to the tween service: the slots behind the handles.

#include <cstdint>
#include <vector>

#include "engine/tween/TweenValue.h"
#include "engine/tween/detail/ChunkedPool.h"
#include "engine/tween/detail/Records.h"

namespace Engine::TweenDetail {

// Slot `i` of a tween is hot[i], warm[i] and cold[i]; its callbacks are linked nodes of
// their own pool. Records never move (see ChunkedPool), so user code may make tweens
// while one is being updated. When a slot may be taken again is the service's affair:
// this pool recycles whatever it is handed.
class RecordPool {
public:
    ChunkedPool<HotRecord> hot;
    ChunkedPool<WarmRecord> warm;
    ChunkedPool<ColdRecord> cold;
    ChunkedPool<CallbackNode> nodes;

    std::uint32_t Size() const { return hot.Size(); }

    // A slot for a new tween: a recycled one unless `fresh` is asked for or none is free.
    // A new slot starts above every generation handed out before the last ReleaseMemory,
    // so no old handle ever matches it.
    std::uint32_t TakeSlot(bool fresh) {
        if (fresh || freeSlots_.empty()) return GrowSlot();
        const std::uint32_t i = freeSlots_.back();
        freeSlots_.pop_back();
        return i;
    }
    // Tears down what the slot holds (setter, getter, callbacks, id, ease, sequence items)
    // and frees it; the flags kGetterOwns and kColdDirty say what needs it. Destructors of
    // user captures run here.
    void ReleaseSlot(std::uint32_t index);
    // Destroys the setter held in the record's word or beside it.
    void ResetSetter(std::uint32_t index);

    std::uint32_t NewNode(TweenCallback callback);
    void FreeNodes(std::uint32_t head);  // the whole list from `head`

    // Gives every record and node back to the heap.
    void ReleaseMemory();

private:
    std::uint32_t GrowSlot();

    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> freeNodes_;
    std::uint32_t generationFloor_ = 1;
};

}  // namespace Engine::TweenDetail
