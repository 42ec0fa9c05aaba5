/*
 * Builds sequences and plays them by sweeping a stretch of time over their items. Building keeps
 * the items in start order and stretches the sequence's duration to the latest end. At run time
 * SequenceSegment turns loop time into eased sequence time, SequenceGoTo walks the items in the
 * direction of travel, and NestedGoTo turns the time it is given into a loop and a position of the
 * nested tween. SequenceJump is the quiet route to either end. User code can run during a walk, so
 * the walks compare generations before going on.
 */
#include "engine/tween/detail/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace Engine::TweenDetail {

// ---------------------------------------------------------------- sequence building

bool TweenCore::CanAddTo(std::uint32_t sequence, const char* what) {
    if (sequence == kNone || pool_.hot[sequence].kind != Kind::Sequence) return false;
    // Items are fixed once the sequence starts, and a parent copies the length of a nested
    // sequence when it is added, so later growth would go unnoticed there.
    if (pool_.hot[sequence].flags & (kStarted | kNested)) {
        Log::Error(std::string("A ") + what + " can't be added to a sequence that has started or is nested.");
        return false;
    }
    return true;
}

void TweenCore::InsertItem(std::uint32_t sequence, const SequenceItem& item) {
    std::vector<SequenceItem>& items = pool_.cold[sequence].items;
    // upper_bound puts an item behind those with the same start: adding 1 to starts 0, 1, 1, 2
    // places it just before the 2. Items at equal times thus run in the order they were added.
    const auto at = std::upper_bound(items.begin(), items.end(), item.start,
                                     [](float t, const SequenceItem& i) { return t < i.start; });
    items.insert(at, item);
}

void TweenCore::AddNested(std::uint32_t sequence, float time, const Tween& tween, bool prepend) {
    // Resolving this way also turns away a tween that is already nested, so no tween gets two
    // parents. The sequence index itself is not tested here and must be a valid slot.
    const std::uint32_t ci = ResolveControllable(tween);
    if (ci == kNone || ci == sequence) return;
    Hot* child = &pool_.hot[ci];
    const Warm* childWarm = &pool_.warm[ci];
    if (child->flags & kStarted) {
        Log::Error("A tween that has already started can't be added to a sequence.");
        return;
    }
    // A delay of 0.5 and three loops of 1 second take 3.5 seconds. An endless tween counts as one
    // loop, as it does in NestedGoTo.
    const float length = childWarm->delay + child->duration * static_cast<float>(childWarm->loops < 0 ? 1 : childWarm->loops);
    child->flags |= kNested;
    pool_.cold[tween.index_].parent = sequence;
    Hot& s = pool_.hot[sequence];
    Cold& c = pool_.cold[sequence];
    // Prepending a 1 second tween to a 2 second sequence moves each existing item 1 second later
    // and makes the duration 3; the new tween then goes in at 0.
    if (prepend) {
        for (SequenceItem& item : c.items) item.start += length;
        c.lastItemStart += length;
        s.duration += length;
        time = 0;
    }
    InsertItem(sequence, {time, length, tween.index_, tween.generation_, kNone});
    s.flags |= kColdDirty;
    c.lastItemStart = time;
    s.duration = std::max(s.duration, time + length);
}

// A callback can lengthen the sequence but leaves lastItemStart alone, so it doesn't change where
// Join places the next tween.
void TweenCore::AddCallbackItem(std::uint32_t sequence, float time, TweenCallback callback) {
    if (!callback) return;
    InsertItem(sequence, {time, 0, kNone, 0, pool_.NewNode(std::move(callback))});
    pool_.hot[sequence].flags |= kColdDirty;
    pool_.hot[sequence].duration = std::max(pool_.hot[sequence].duration, time);
}


// ---------------------------------------------------------------- sequences at run time

void TweenCore::SequenceSegment(std::uint32_t index, std::int32_t loop, float from, float to, bool quiet) {
    Hot& h = pool_.hot[index];
    const float d = h.duration;
    // Odd yoyo loops run backwards: with d = 2, a step from 0.5 to 0.8 becomes 1.5 to 1.2.
    const bool mirrored = h.loopType == LoopType::Yoyo && (loop & 1);
    float a = mirrored ? d - from : from;
    float b = mirrored ? d - to : to;
    if (d > 0) {
        a = d * EasedProgress(index, a / d);
        b = d * EasedProgress(index, b / d);
    }
    if ((h.flags & kFreshLoop) && !mirrored && from == 0 && to >= from) {
        a = -1;  // before the start: callbacks and tweens placed at 0 are due
        h.flags &= ~kFreshLoop;
    }
    SequenceGoTo(index, a, b, quiet);
}

void TweenCore::SequenceGoTo(std::uint32_t index, float from, float to, bool quiet) {
    Warm& w = pool_.warm[index];
    const std::uint32_t generation = w.generation;
    std::vector<SequenceItem>& items = pool_.cold[index].items;
    const float lo = std::min(from, to), hi = std::max(from, to);
    const bool forward = to >= from;
    const std::size_t count = items.size();
    for (std::size_t n = 0; n < count; ++n) {
        const SequenceItem item = items[forward ? n : count - 1 - n];
        if (item.index == kNone) {
            // The starting edge is left out and the arriving edge counts, so adjoining steps fire
            // a callback once: for one at 0.5, the step 0 to 0.5 fires it and 0.5 to 1 does not.
            // The same holds going backwards.
            const bool crossed = forward ? (from < item.start && item.start <= to) : (to <= item.start && item.start < from);
            if (!quiet && crossed) {
                Guarded(index, UserCode::Callback, [&] { pool_.nodes[item.callback].callback(); });
                // A changed generation means the record no longer belongs to this sequence, so the
                // remaining items must not run.
                if (w.generation != generation) return;
            }
            continue;
        }
        // Only tweens whose span meets the swept time: a finished earlier tween must not
        // overwrite a later one on the same property.
        if (item.start > hi || item.start + item.length < lo) continue;
        const Hot& nested = pool_.hot[item.index];
        if (pool_.warm[item.index].generation != item.generation || !(nested.flags & kAlive)) continue;
        // Clamping lets a step that overshoots land the tween exactly on its end: an item at 1 of
        // length 2, swept to 4, is sent to 2.
        NestedGoTo(item.index, std::clamp(to - item.start, 0.0f, item.length), quiet);
        if (w.generation != generation) return;
    }
}

void TweenCore::SequenceJump(std::uint32_t index, bool toEnd) {
    Warm& w = pool_.warm[index];
    const std::uint32_t generation = w.generation;
    std::vector<SequenceItem>& items = pool_.cold[index].items;
    const std::size_t count = items.size();
    for (std::size_t n = 0; n < count; ++n) {
        // The order decides which tween wins when several drive one property: the last one when
        // jumping to the end, the first one when jumping to the start.
        const SequenceItem item = items[toEnd ? n : count - 1 - n];
        if (item.index == kNone) continue;
        const Hot& nested = pool_.hot[item.index];
        if (pool_.warm[item.index].generation != item.generation || !(nested.flags & kAlive)) continue;
        // Without a delay, time 0 is enough for NestedGoTo to start a tween, so rewinding would
        // start ones that were never reached.
        if (!toEnd && !(nested.flags & kStarted)) continue;
        NestedGoTo(item.index, toEnd ? item.length : 0, true);
        if (w.generation != generation) return;
    }
}

void TweenCore::NestedGoTo(std::uint32_t index, float time, bool quiet) {
    Hot& h = pool_.hot[index];
    Warm& w = pool_.warm[index];
    const std::uint32_t generation = w.generation;
    if ((h.flags & kHasTarget) && !TargetAlive(index)) {
        DoKill(index, false);
        return;
    }
    float e = time - w.delay;
    if (!(h.flags & kStarted)) {
        // Still inside the delay, so the start is put off. Once started, a move back into the
        // delay is held at 0 instead.
        if (e < 0) return;
        if (!StartRecord(index)) return;
    }
    e = std::max(e, 0.0f);
    const float d = h.duration;
    const std::int32_t loops = w.loops < 0 ? 1 : w.loops;
    std::int32_t k;
    float p;
    bool atEnd;
    if (d <= 0) {
        k = loops - 1;
        p = 0;
        atEnd = true;
    } else if (e >= d * static_cast<float>(loops)) {
        k = loops - 1;
        p = d;
        atEnd = true;
    } else {
        // With d = 1 and three loops, e = 2.25 gives loop 2 at 0.25. At e = 3 the branch above
        // keeps loop 2 at its full length instead of opening a fourth loop.
        k = std::clamp(static_cast<std::int32_t>(e / d), 0, loops - 1);
        p = std::clamp(e - static_cast<float>(k) * d, 0.0f, d);
        atEnd = false;
    }
    const std::int32_t k0 = w.completedLoops;
    MoveTo(index, k, p, quiet);
    if (w.generation != generation) return;
    // Completion is reported only on the step that reaches the end; moving back clears the flag,
    // so it can be reported again.
    const bool wasComplete = h.flags & kComplete;
    if (atEnd)
        h.flags |= kComplete;
    else
        h.flags &= ~kComplete;
    Report(index, generation, std::abs(k - k0), atEnd && !wasComplete, quiet);
}


}  // namespace Engine::TweenDetail
