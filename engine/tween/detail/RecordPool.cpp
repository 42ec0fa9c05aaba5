/*
 * Tears down and recycles tween slots and callback nodes. GrowSlot extends the hot, warm and cold
 * pools in step, so one index fits all three. ReleaseSlot lets the hot flags decide what to undo,
 * so a simple tween's cold record is never touched, then puts the index on the free list.
 */
#include "engine/tween/detail/RecordPool.h"

#include <algorithm>
#include <utility>

namespace Engine::TweenDetail {

std::uint32_t RecordPool::GrowSlot() {
    const std::uint32_t i = hot.Grow();
    warm.Grow();
    cold.Grow();
    warm[i].generation = generationFloor_;
    return i;
}

void RecordPool::ReleaseSlot(std::uint32_t index) {
    HotRecord& h = hot[index];
    // ResetSetter still tests kColdDirty in the live flags, so they are cleared only after it;
    // this copy steers the rest.
    const std::uint16_t held = h.flags;
    ResetSetter(index);
    h.flags = 0;
    h.callbackMask = 0;
    if (held & (kGetterOwns | kColdDirty)) {
        ColdRecord& c = cold[index];
        c.getter.Reset();
        if (held & kColdDirty) {
            for (int k = 0; k < kCallbackKinds; ++k) {
                FreeNodes(c.head[k]);
                c.head[k] = c.tail[k] = kNone;
            }
            for (const SequenceItem& item : c.items)
                if (item.callback != kNone) FreeNodes(item.callback);
            c.items.clear();
            c.lastItemStart = 0;
            c.stringId.clear();
            c.idKind = 0;
            c.useCurve = false;
            c.easeFunction.Reset();
            c.curve.Clear();
            c.parent = kNone;
        }
    }
    freeSlots_.push_back(index);
}

void RecordPool::ResetSetter(std::uint32_t index) {
    HotRecord& h = hot[index];
    if (h.flags & kColdDirty) {
        ColdRecord& c = cold[index];
        if (c.destroyInline) c.destroyInline(h.word);
        c.destroyInline = nullptr;
        c.setter.Reset();
    }
    h.invoke = nullptr;
}

std::uint32_t RecordPool::NewNode(TweenCallback callback) {
    std::uint32_t n;
    if (!freeNodes_.empty()) {
        n = freeNodes_.back();
        freeNodes_.pop_back();
    } else {
        n = nodes.Grow();
    }
    nodes[n].callback = std::move(callback);
    nodes[n].next = kNone;
    return n;
}

void RecordPool::FreeNodes(std::uint32_t head) {
    while (head != kNone) {
        CallbackNode& node = nodes[head];
        node.callback.Reset();
        // The node is offered for reuse only once its callback is gone, so a destructor that adds
        // a callback can't be handed this one.
        freeNodes_.push_back(head);
        head = node.next;
        node.next = kNone;
    }
}

void RecordPool::ReleaseMemory() {
    std::uint32_t highest = generationFloor_;
    for (std::uint32_t i = 0; i < warm.Size(); ++i) highest = std::max(highest, warm[i].generation);
    // With a floor of 1 and generations 3 and 7 in the pool, the next floor is 8. A wrap to 0
    // becomes 1, because Resolve treats generation 0 as no handle.
    generationFloor_ = highest + 1 == 0 ? 1 : highest + 1;
    hot.Release();
    warm.Release();
    cold.Release();
    nodes.Release();
    for (auto* v : {&freeSlots_, &freeNodes_}) {
        v->clear();
        v->shrink_to_fit();
    }
}

}  // namespace Engine::TweenDetail
