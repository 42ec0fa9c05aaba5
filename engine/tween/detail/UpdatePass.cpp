#include "engine/tween/detail/TweenCore.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "engine/tween/EaseFormulas.h"

namespace Engine::TweenDetail {

namespace {

// Every standard ease can run in the update loop and the lanes; only custom curves and
// functions take the per-tween path. The formulas are EvaluateEase's own, inline.
constexpr std::uint64_t QuickEaseMask() {
    std::uint64_t mask = 0;
    for (int e = static_cast<int>(Ease::Linear); e < static_cast<int>(Ease::Custom); ++e) mask |= 1ull << e;
    return mask;
}
constexpr std::uint64_t kQuickEases = QuickEaseMask();
static_assert(std::endian::native == std::endian::little, "the header compare reads the record's first bytes");
static_assert(static_cast<int>(Ease::Custom) < 64);

inline bool HasDefaultParameters(const EaseParameters& p, Ease ease) {
    const EaseParameters d = EaseDetail::Defaults(ease);
    return p.overshoot == d.overshoot && p.period == d.period;
}

// The commonest eases first, without the jump through the table; the same expressions.
// Lanes only hold eases with their default parameters, so they need not store them.
// Progress here is never negative; where rounding takes it to 1 or past, these four land
// on 1 exactly, as EvaluateEase does.
[[gnu::always_inline]] inline float QuickEase(Ease ease, float t) {
    t = std::min(t, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        default: return EaseDetail::EaseValue(ease, t, EaseDetail::Defaults(ease));
    }
}

// The common case the pass runs without the general path, and the only one a lane takes:
// a started one-lane value tween of this list in a restarting loop, with a plain ease and
// nothing to call back. One compare of the hot record's first eight bytes (flags, kind,
// ease, loop type, update type, callback mask, lanes) tells most of it; it reads nothing
// but this record unless the ease has parameters.
class LaneCandidate {
public:
    explicit LaneCandidate(UpdateType type)
        : value_(kFlagValue | static_cast<std::uint64_t>(Kind::Value) << 16 |
                 static_cast<std::uint64_t>(LoopType::Restart) << 32 | static_cast<std::uint64_t>(type) << 40 |
                 0ull << 48 | 1ull << 56) {}

    bool operator()(const HotRecord& h, const WarmRecord& w) const {
        std::uint64_t header;
        std::memcpy(&header, &h, sizeof header);
        return (header & kMask) == value_ && ((kQuickEases >> static_cast<unsigned>(h.ease)) & 1) && h.invoke &&
               (!EaseHasParameters(h.ease) || HasDefaultParameters(w.easeParameters, h.ease));
    }

private:
    static constexpr std::uint64_t kFlagMask = kAlive | kNested | kPlaying | kStarted | kDelayDone | kHasTarget | kBackwards;
    static constexpr std::uint64_t kFlagValue = kAlive | kPlaying | kStarted | kDelayDone;
    // Every header byte but the ease's, which the mask of quick eases checks.
    static constexpr std::uint64_t kMask = kFlagMask | 0xFFull << 16 | 0xFFull << 32 | 0xFFull << 40 | 0xFFull << 48 |
                                           0xFFull << 56;
    std::uint64_t value_;
};

// Calls a setter that must stay in its record (its bytes may not be copied).
void InvokeThroughRecord(void* word, TweenValue value) {
    HotRecord* h;
    std::memcpy(&h, word, sizeof h);
    h->invoke(h->word, value);
}

}  // namespace

void TweenCore::UpdateList(UpdateType type, float delta, float unscaledDelta) {
    const int l = static_cast<int>(type);
    if (reentry_.listRunning[l]) return;  // a callback asked for the same list again
    CallScope call(*this);
    reentry_.listRunning[l] = true;
    Lane& scaledLane = lanes_[2 * l];
    Lane& unscaledLane = lanes_[2 * l + 1];
    for (Lane* lane : {&scaledLane, &unscaledLane}) {
        lane->previous = lane->clock;
        lane->clock += lane == &scaledLane ? delta : unscaledDelta;
        lane->cursor = 0;
        lane->pending = lane->Size();
    }
    std::vector<std::uint32_t>& list = lists_[l];
    const std::size_t count = list.size();
    const LaneCandidate laneCandidate(type);
    const auto isFast = [&](std::uint32_t i) { return laneCandidate(pool_.hot[i], pool_.warm[i]); };
    std::size_t kept = 0;
    // Entries are compacted in place; tweens made meanwhile were appended after `count`.
    for (std::size_t r = 0; r < count; ++r) {
        const std::uint32_t i = list[r];
        Hot& h = pool_.hot[i];
        if (!(h.flags & kAlive) || (h.flags & kNested) || h.updateType != type) {
            pool_.warm[i].listed &= static_cast<std::uint8_t>(~ListBit(type));
            continue;
        }
        list[kept++] = i;
        if (!(h.flags & kPlaying)) continue;
        const float dt = (h.flags & kUnscaled) ? unscaledDelta : delta;
        if (isFast(i)) {
            const double p = h.position + dt;
            if (static_cast<float>(p) < h.duration) {
                h.position = p;
                const float e = QuickEase(h.ease, static_cast<float>(p) * (1.0f / h.duration));
                const float a = pool_.warm[i].start.v[0];
                const float value = a + (pool_.warm[i].end.v[0] - a) * e;
                GuardedWithoutTarget(UserCode::Setter, [&] { h.invoke(h.word, TweenValue{{value, 0, 0, 0}}); });
                // From the next frame on the lane runs it, unless its own setter changed it.
                if (isFast(i) && pool_.warm[i].lane == kNoLane && (pool_.warm[i].listed & ListBit(type))) {
                    EnterLane(i, type);
                    --kept;
                }
                continue;
            }
        }
        Step(i, dt);
    }
    for (std::size_t r = count; r < list.size(); ++r) list[kept++] = list[r];
    list.resize(kept);

    RunLane(scaledLane, type, delta);
    RunLane(unscaledLane, type, unscaledDelta);
    // Tweens that left a lane before this pass reached them still get its time.
    std::vector<std::uint32_t>& late = late_[l];
    for (std::size_t n = 0; n < late.size(); ++n) {
        const std::uint32_t i = late[n];
        const Hot& h = pool_.hot[i];
        if (!(h.flags & kAlive) || (h.flags & kNested) || h.updateType != type || !(h.flags & kPlaying) ||
            pool_.warm[i].lane != kNoLane)
            continue;
        Step(i, (h.flags & kUnscaled) ? unscaledDelta : delta);
    }
    late.clear();
    for (Lane* lane : {&scaledLane, &unscaledLane})
        if (lane->holes > 0 && lane->holes * 8 >= lane->Size())
            lane->Compact([&](std::uint32_t index, std::uint32_t entry) { pool_.warm[index].laneEntry = entry; });
    reentry_.listRunning[l] = false;
}

void TweenCore::EnterLane(std::uint32_t index, UpdateType type) {
    Hot& h = pool_.hot[index];
    Warm& w = pool_.warm[index];
    const std::uint8_t id = static_cast<std::uint8_t>(2 * static_cast<int>(type) + ((h.flags & kUnscaled) ? 1 : 0));
    std::uint64_t bytes;
    SetterInvoker call = h.invoke;
    if (w.wordMovable) {
        std::memcpy(&bytes, h.word, sizeof bytes);
    } else {
        const Hot* record = &h;  // records never move
        std::memcpy(&bytes, &record, sizeof record);
        call = &InvokeThroughRecord;
    }
    w.laneEntry = lanes_[id].Push(index, h.position, h.duration, w.start.v[0], w.end.v[0], h.ease, call, bytes);
    w.lane = id;
    w.listed &= static_cast<std::uint8_t>(~ListBit(type));
}

void TweenCore::RunLane(Lane& lane, UpdateType type, float delta) {
    // Lanes hold long runs of one ease: each run goes through a loop made for its ease,
    // so the ease is inlined there and not chosen again per tween.
    static constexpr auto kRuns = []<std::size_t... E>(std::index_sequence<E...>) {
        return std::array<std::uint32_t (TweenCore::*)(Lane&, UpdateType, float, std::uint32_t), sizeof...(E)>{
            &TweenCore::RunSpan<static_cast<Ease>(E)>...};
    }(std::make_index_sequence<static_cast<std::size_t>(Ease::Custom) + 1>{});
    const std::uint32_t count = lane.pending;
    for (std::uint32_t k = 0; k < count;) k = (this->*kRuns[static_cast<std::size_t>(lane.ease[k])])(lane, type, delta, k);
    lane.cursor = lane.pending = 0;
}

template <Ease E>
std::uint32_t TweenCore::RunSpan(Lane& lane, UpdateType type, float delta, std::uint32_t k) {
    // Nothing can grow or squeeze this lane while it runs: only this list's pass adds to
    // it, and that pass does not nest. User code may only punch holes.
    const std::uint32_t count = lane.pending;
    std::uint32_t* const slot = lane.slot.data();
    const double* const base = lane.base.data();
    const float* const duration = lane.duration.data();
    const float* const inverse = lane.inverse.data();
    const float* const from = lane.from.data();
    const float* const to = lane.to.data();
    const Ease* const ease = lane.ease.data();
    SetterInvoker* const invoke = lane.invoke.data();
    std::uint64_t* const word = lane.word.data();
    const double clock = lane.clock;
    for (; k < count && ease[k] == E; ++k) {
        const std::uint32_t i = slot[k];
        if (i == kNone) continue;
        const float p = static_cast<float>(clock - base[k]);
        if (!(p < duration[k])) [[unlikely]] {
            // The end of a loop: the record's own path turns or finishes it.
            lane.cursor = k;
            LeaveLane(i);
            lane.cursor = k + 1;
            List(i, type);
            Step(i, delta);
            continue;
        }
        lane.cursor = k + 1;
        const float e = QuickEase(E, p * inverse[k]);
        const float a = from[k];
        const float value = a + (to[k] - a) * e;
        GuardedWithoutTarget(UserCode::Setter, [&] { invoke[k](&word[k], TweenValue{{value, 0, 0, 0}}); });
    }
    return k;
}

void TweenCore::LeaveLane(std::uint32_t index) {
    Warm& w = pool_.warm[index];
    if (w.lane == kNoLane) return;
    Lane& lane = lanes_[w.lane];
    const std::uint32_t k = w.laneEntry;
    Hot& h = pool_.hot[index];
    h.position = lane.Position(k);
    // A setter may keep state in its captures: the lane's copy is the current one.
    if (w.wordMovable) std::memcpy(h.word, &lane.word[k], sizeof h.word);
    lane.Drop(k);
    w.lane = kNoLane;
}

void TweenCore::Unlane(std::uint32_t index) {
    Warm& w = pool_.warm[index];
    if (w.lane == kNoLane) return;
    const bool owed = lanes_[w.lane].IsPending(w.laneEntry);
    const int list = w.lane / 2;
    LeaveLane(index);
    List(index, pool_.hot[index].updateType);
    if (owed) late_[list].push_back(index);
}

double TweenCore::PositionOf(std::uint32_t index) const {
    const Warm& w = pool_.warm[index];
    return w.lane == kNoLane ? pool_.hot[index].position : lanes_[w.lane].Position(w.laneEntry);
}

void TweenCore::List(std::uint32_t index, UpdateType type) {
    Warm& w = pool_.warm[index];
    if (w.listed & ListBit(type)) return;
    lists_[static_cast<int>(type)].push_back(index);
    w.listed |= ListBit(type);
}

}  // namespace Engine::TweenDetail
