#pragma once

// Internal to the tween service: the running tweens that need nothing but their value.

#include <cstdint>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/detail/Records.h"

namespace Engine::TweenDetail {

// The started one-lane value tweens of one update list and one kind of time (scaled or
// unscaled) that have no target, no callbacks, no loop to turn and a plain ease: by far
// the most common tween, and the one a frame has the most of. Their evaluation data sits
// here in columns, so a frame streams through a few contiguous arrays and writes nothing
// back: a tween's time is the lane's clock minus the clock reading at its position 0.
//
// A tween leaves the lane (its slot becomes kNone, and its record gets its position back)
// whenever anything else than time would change it; the holes are squeezed out once they
// are a noticeable share, keeping the order in which tweens joined.
struct Lane {
    double clock = 0;     // seconds this lane has run
    double previous = 0;  // the clock before the pass that is running
    // Entries in [cursor, pending) have not been advanced by the running pass.
    std::uint32_t cursor = 0;
    std::uint32_t pending = 0;
    std::uint32_t holes = 0;

    std::vector<std::uint32_t> slot;  // record index, kNone once it left
    std::vector<double> base;         // clock reading at the tween's position 0
    std::vector<float> duration;
    std::vector<float> inverse;  // 1 / duration
    std::vector<float> from;
    std::vector<float> to;
    std::vector<Ease> ease;
    std::vector<SetterInvoker> invoke;
    std::vector<std::uint64_t> word;  // the setter's inline bytes, or the record's address

    std::uint32_t Size() const { return static_cast<std::uint32_t>(slot.size()); }

    bool IsPending(std::uint32_t entry) const { return entry >= cursor && entry < pending; }
    // The position of an entry as its record would hold it now.
    double Position(std::uint32_t entry) const { return (IsPending(entry) ? previous : clock) - base[entry]; }

    std::uint32_t Push(std::uint32_t index, double position, float length, float start, float end, Ease e,
                       SetterInvoker call, std::uint64_t bytes) {
        slot.push_back(index);
        base.push_back(clock - position);
        duration.push_back(length);
        inverse.push_back(1.0f / length);
        from.push_back(start);
        to.push_back(end);
        ease.push_back(e);
        invoke.push_back(call);
        word.push_back(bytes);
        return Size() - 1;
    }

    void Drop(std::uint32_t entry) {
        slot[entry] = kNone;
        ++holes;
    }

    // Squeezes out the holes; `moved(index, entry)` learns each record's new entry.
    template <class F>
    void Compact(F moved) {
        std::uint32_t kept = 0;
        const std::uint32_t size = Size();
        for (std::uint32_t k = 0; k < size; ++k) {
            if (slot[k] == kNone) continue;
            if (k != kept) {
                slot[kept] = slot[k];
                base[kept] = base[k];
                duration[kept] = duration[k];
                inverse[kept] = inverse[k];
                from[kept] = from[k];
                to[kept] = to[k];
                ease[kept] = ease[k];
                invoke[kept] = invoke[k];
                word[kept] = word[k];
                moved(slot[kept], kept);
            }
            ++kept;
        }
        Resize(kept);
        holes = 0;
    }

    void Release() {
        Resize(0);
        slot.shrink_to_fit();
        base.shrink_to_fit();
        duration.shrink_to_fit();
        inverse.shrink_to_fit();
        from.shrink_to_fit();
        to.shrink_to_fit();
        ease.shrink_to_fit();
        invoke.shrink_to_fit();
        word.shrink_to_fit();
        holes = cursor = pending = 0;
    }

private:
    void Resize(std::uint32_t size) {
        slot.resize(size);
        base.resize(size);
        duration.resize(size);
        inverse.resize(size);
        from.resize(size);
        to.resize(size);
        ease.resize(size);
        invoke.resize(size);
        word.resize(size);
    }
};

}  // namespace Engine::TweenDetail
