#include "engine/tween/TweenService.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <exception>
#include <glm/ext/quaternion_exponential.hpp>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/EaseFormulas.h"
#include "engine/tween/TweenShapes.h"

namespace Engine {

using namespace TweenDetail;

namespace {

constexpr std::uint8_t ListBit(UpdateType type) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(type)); }
constexpr std::uint8_t CallbackBit(CallbackKind kind) { return static_cast<std::uint8_t>(1u << kind); }

void ReportFailure(const char* what) { Log::Error(std::string("A tween callback failed: ") + what); }

template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportFailure(e.what());
    } catch (...) {
        ReportFailure("unknown exception");
    }
}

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
inline float QuickEase(Ease ease, float t) {
    t = std::min(t, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        default: return EaseDetail::EaseValue(ease, t, EaseDetail::Defaults(ease));
    }
}

glm::quat AsQuat(const TweenValue& v) { return TweenValueTraits<glm::quat>::FromValue(v); }
TweenValue FromQuat(const glm::quat& q) { return TweenValueTraits<glm::quat>::ToValue(q); }

// Linear blend that lands exactly on `to` at e = 1, plus `loops` whole steps of the
// change for incremental loops. Eases that overshoot (Back, Elastic) go past `to`: only
// e = 1 itself is pinned, the same formula as the lanes' otherwise.
inline void Blend(const TweenValue& from, const TweenValue& to, float e, std::int32_t loops, TweenValue& out) {
    for (int l = 0; l < 4; ++l) {
        const float change = to.v[l] - from.v[l];
        out.v[l] = (e == 1 ? to.v[l] : from.v[l] + change * e) + change * static_cast<float>(loops);
    }
}

// Progress through a loop, as the lanes compute it (times the reciprocal), exactly 1 at
// its end.
inline float Progress(double position, float duration) {
    if (duration <= 0) return 1;
    const float p = static_cast<float>(position);
    return p >= duration ? 1.0f : p * (1.0f / duration);
}

}  // namespace

// ---------------------------------------------------------------- construction

TweenService::TweenService(Runtime& runtime) : runtime_(runtime) {}
TweenService::TweenService() : TweenService(Runtime::Current()) {}
TweenService::~TweenService() {
    ++depth_;  // destructors of captured state must not recycle
    for (std::uint32_t i = 0; i < hot_.Size(); ++i) ResetSetter(i);
}

TweenService* TweenService::Current() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->FindService<TweenService>() : nullptr;
}

TweenService& TweenService::Require() { return Runtime::Current().GetService<TweenService>(); }

// ---------------------------------------------------------------- handles

std::uint32_t TweenService::Resolve(const Tween& tween) const {
    if (tween.generation_ == 0 || tween.index_ >= hot_.Size()) return kNone;
    const Hot& h = hot_[tween.index_];
    const bool live = warm_[tween.index_].generation == tween.generation_ && (h.flags & kAlive) && !(h.flags & kKilling);
    return live ? tween.index_ : kNone;
}

std::uint32_t TweenService::ResolveControllable(const Tween& tween) const {
    const std::uint32_t i = Resolve(tween);
    return i != kNone && !(hot_[i].flags & kNested) ? i : kNone;
}

std::uint32_t TweenService::Allocate(Kind kind, TweenGetter getter, float duration, ObjectId target) {
    std::uint32_t i;
    if (!freeSlots_.empty() && killAllDepth_ == 0) {
        i = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        i = hot_.Grow();
        warm_.Grow();
        cold_.Grow();
        warm_[i].generation = generationFloor_;
    }
    Hot& h = hot_[i];
    [[maybe_unused]] Warm& w = warm_[i];
    h.flags = static_cast<std::uint16_t>(kAlive | (defaultAutoPlay_ ? kPlaying : 0) | (defaultAutoKill_ ? kAutoKill : 0) |
                                         (target.generation != 0 ? kHasTarget : 0));
    h.kind = kind;
    h.ease = kind == Kind::Sequence || kind == Kind::Call ? Ease::Linear : defaultEase_;
    w.easeParameters = DefaultEaseParameters(h.ease);
    h.loopType = LoopType::Restart;
    h.updateType = UpdateType::Normal;
    h.callbackMask = 0;
    h.duration = NonNegative(duration);
    h.position = 0;
    w.delay = 0;
    w.delayElapsed = 0;
    w.loops = 1;
    w.completedLoops = 0;
    w.target = target;
    w.start = {};
    w.end = {};
    h.lanes = 4;
    h.invoke = nullptr;
    if (getter) {
        if (getter.NeedsDestruction()) h.flags |= kGetterOwns;
        cold_[i].getter = std::move(getter);
        h.flags |= kHasGetter;
    }
    ++alive_;
    List(i, UpdateType::Normal);
    return i;
}

void TweenService::List(std::uint32_t index, UpdateType type) {
    Warm& w = warm_[index];
    if (w.listed & ListBit(type)) return;
    lists_[static_cast<int>(type)].push_back(index);
    w.listed |= ListBit(type);
}

// ---------------------------------------------------------------- making tweens

Tween TweenService::InitValue(std::uint32_t index, const TweenValue& end, int lanes) {
    Hot& h = hot_[index];
    warm_[index].end = end;
    h.lanes = static_cast<std::uint8_t>(std::clamp(lanes, 1, 4));
    return HandleOf(index);
}

Tween TweenService::InitShape(std::uint32_t index, glm::vec3 vector, int count, float a, bool flag) {
    Cold& c = cold_[index];
    c.shapeVector = vector;
    c.shapeCount = count;
    c.shapeA = std::isfinite(a) ? a : 0;
    c.shapeFlag = flag;
    return HandleOf(index);
}

Sequence TweenService::CreateSequence() {
    const std::uint32_t i = Allocate(Kind::Sequence, {}, 0, {});
    return {i, warm_[i].generation};
}

Tween TweenService::DelayedCall(float delay, TweenCallback callback, bool unscaled) {
    const std::uint32_t i = Allocate(Kind::Call, {}, delay, {});
    Hot& h = hot_[i];
    [[maybe_unused]] Warm& w = warm_[i];
    h.flags |= kAutoKill | kPlaying;
    if (unscaled) h.flags |= kUnscaled;
    if (callback) AddCallback(i, kOnComplete, std::move(callback));
    return HandleOf(i);
}

// ---------------------------------------------------------------- updating

void TweenService::OnUpdate() {
    const Time& time = runtime_.GetTime();
    UpdateList(UpdateType::Normal, time.DeltaTime(), time.UnscaledDeltaTime());
}

void TweenService::OnLateUpdate() {
    const Time& time = runtime_.GetTime();
    UpdateList(UpdateType::Late, time.DeltaTime(), time.UnscaledDeltaTime());
}

void TweenService::OnFixedStep() {
    const Time& time = runtime_.GetTime();
    const float step = time.FixedDeltaTime();
    const float scale = time.TimeScale();
    UpdateList(UpdateType::Fixed, step, scale > 0 ? step / scale : 0);
}

void TweenService::ManualUpdate(float delta, float unscaledDelta) {
    UpdateList(UpdateType::Manual, NonNegative(delta), NonNegative(unscaledDelta));
}

void TweenService::UpdateList(UpdateType type, float delta, float unscaledDelta) {
    const int l = static_cast<int>(type);
    if (iterating_[l]) return;  // a callback asked for the same list again
    Guard guard(*this);
    iterating_[l] = true;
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
    // Header bytes: flags (2), kind, ease, loop type, update type, callback mask, lanes.
    constexpr std::uint64_t kFlagMask = kAlive | kNested | kPlaying | kStarted | kDelayDone | kHasTarget | kBackwards;
    constexpr std::uint64_t kFlagValue = kAlive | kPlaying | kStarted | kDelayDone;
    const std::uint64_t fastMask = kFlagMask | 0xFFull << 16 | 0xFFull << 32 | 0xFFull << 40 | 0xFFull << 48 | 0xFFull << 56;
    const std::uint64_t fastValue = kFlagValue | static_cast<std::uint64_t>(Kind::Value) << 16 |
                                    static_cast<std::uint64_t>(LoopType::Restart) << 32 |
                                    static_cast<std::uint64_t>(type) << 40 | 0ull << 48 | 1ull << 56;
    // The common case: a started one-lane value tween of this list in a restarting loop,
    // with a plain ease and nothing to call back. One compare of the record's first eight
    // bytes tells; it reads nothing but this record.
    const auto isFast = [&](std::uint32_t i) {
        const Hot& h = hot_[i];
        std::uint64_t header;
        std::memcpy(&header, &h, sizeof header);
        return (header & fastMask) == fastValue && ((kQuickEases >> static_cast<unsigned>(h.ease)) & 1) && h.invoke &&
               (!EaseHasParameters(h.ease) || HasDefaultParameters(warm_[i].easeParameters, h.ease));
    };
    std::size_t kept = 0;
    // Entries are compacted in place; tweens made meanwhile were appended after `count`.
    for (std::size_t r = 0; r < count; ++r) {
        const std::uint32_t i = list[r];
        Hot& h = hot_[i];
        if (!(h.flags & kAlive) || (h.flags & kNested) || h.updateType != type) {
            warm_[i].listed &= static_cast<std::uint8_t>(~ListBit(type));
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
                const float a = warm_[i].start.v[0];
                const float value = a + (warm_[i].end.v[0] - a) * e;
                Guarded([&] { h.invoke(h.word, TweenValue{{value, 0, 0, 0}}); });
                // From the next frame on the lane runs it, unless its own setter changed it.
                if (isFast(i) && warm_[i].lane == kNoLane && (warm_[i].listed & ListBit(type))) {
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
        const Hot& h = hot_[i];
        if (!(h.flags & kAlive) || (h.flags & kNested) || h.updateType != type || !(h.flags & kPlaying) ||
            warm_[i].lane != kNoLane)
            continue;
        Step(i, (h.flags & kUnscaled) ? unscaledDelta : delta);
    }
    late.clear();
    for (Lane* lane : {&scaledLane, &unscaledLane})
        if (lane->holes > 0 && lane->holes * 8 >= lane->Size())
            lane->Compact([&](std::uint32_t index, std::uint32_t entry) { warm_[index].laneEntry = entry; });
    iterating_[l] = false;
}

namespace {

// Calls a setter that must stay in its record (its bytes may not be copied).
void InvokeThroughRecord(void* word, TweenValue value) {
    HotRecord* h;
    std::memcpy(&h, word, sizeof h);
    h->invoke(h->word, value);
}

}  // namespace

void TweenService::EnterLane(std::uint32_t index, UpdateType type) {
    Hot& h = hot_[index];
    Warm& w = warm_[index];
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

void TweenService::RunLane(Lane& lane, UpdateType type, float delta) {
    // Lanes hold long runs of one ease: each run goes through a loop made for its ease,
    // so the ease is inlined there and not chosen again per tween.
    static constexpr auto kRuns = []<std::size_t... E>(std::index_sequence<E...>) {
        return std::array<std::uint32_t (TweenService::*)(Lane&, UpdateType, float, std::uint32_t), sizeof...(E)>{
            &TweenService::RunSpan<static_cast<Ease>(E)>...};
    }(std::make_index_sequence<static_cast<std::size_t>(Ease::Custom) + 1>{});
    const std::uint32_t count = lane.pending;
    for (std::uint32_t k = 0; k < count;) k = (this->*kRuns[static_cast<std::size_t>(lane.ease[k])])(lane, type, delta, k);
    lane.cursor = lane.pending = 0;
}

template <Ease E>
std::uint32_t TweenService::RunSpan(Lane& lane, UpdateType type, float delta, std::uint32_t k) {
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
        Guarded([&] { invoke[k](&word[k], TweenValue{{value, 0, 0, 0}}); });
    }
    return k;
}

void TweenService::LeaveLane(std::uint32_t index) {
    Warm& w = warm_[index];
    if (w.lane == kNoLane) return;
    Lane& lane = lanes_[w.lane];
    const std::uint32_t k = w.laneEntry;
    Hot& h = hot_[index];
    h.position = lane.Position(k);
    // A setter may keep state in its captures: the lane's copy is the current one.
    if (w.wordMovable) std::memcpy(h.word, &lane.word[k], sizeof h.word);
    lane.Drop(k);
    w.lane = kNoLane;
}

void TweenService::Unlane(std::uint32_t index) {
    Warm& w = warm_[index];
    if (w.lane == kNoLane) return;
    const bool owed = lanes_[w.lane].IsPending(w.laneEntry);
    const int list = w.lane / 2;
    LeaveLane(index);
    List(index, hot_[index].updateType);
    if (owed) late_[list].push_back(index);
}

double TweenService::PositionOf(std::uint32_t index) const {
    const Warm& w = warm_[index];
    return w.lane == kNoLane ? hot_[index].position : lanes_[w.lane].Position(w.laneEntry);
}

bool TweenService::TargetAlive(std::uint32_t index) const { return Object::Find(warm_[index].target) != nullptr; }

void TweenService::Step(std::uint32_t index, float delta) {
    Hot& h = hot_[index];
    [[maybe_unused]] Warm& w = warm_[index];
    if ((h.flags & kHasTarget) && !TargetAlive(index)) {
        DoKill(index, false);
        return;
    }
    if (!(h.flags & kStarted) && (h.flags & kBackwards)) {
        h.flags &= ~kPlaying;  // nothing to rewind yet
        return;
    }
    if (!(h.flags & kDelayDone)) {
        w.delayElapsed += delta;
        if (w.delayElapsed < w.delay) return;
        delta = w.delayElapsed - w.delay;
        h.flags |= kDelayDone;
    }
    if (!(h.flags & kStarted) && !StartRecord(index)) return;
    AdvanceBy(index, delta);
}

bool TweenService::StartRecord(std::uint32_t index) {
    Hot& h = hot_[index];
    [[maybe_unused]] Warm& w = warm_[index];
    Cold& c = cold_[index];
    const std::uint32_t generation = w.generation;
    h.flags |= kStarted | kFreshLoop | kDelayDone;
    TweenValue current;
    if (h.flags & kHasGetter) {
        if ((h.flags & kHasTarget) && !TargetAlive(index)) {
            DoKill(index, false);
            return false;
        }
        Guarded([&] { current = c.getter(); });
        if (w.generation != generation) return false;
        c.getter.Reset();  // the start is read once
        h.flags &= ~(kHasGetter | kGetterOwns);
    }
    const bool relative = h.flags & kRelative;
    switch (h.kind) {
        case Kind::Value:
        case Kind::Jump:
            if (relative)
                for (int l = 0; l < 4; ++l) w.end.v[l] += current.v[l];
            w.start = current;
            break;
        case Kind::Alpha:
            if (relative) w.end.v[3] += current.v[3];
            for (int l = 0; l < 3; ++l) w.end.v[l] = current.v[l];
            w.start = current;
            break;
        case Kind::Quaternion: {
            const glm::quat from = glm::normalize(AsQuat(current));
            glm::vec3 euler(w.end.v[0], w.end.v[1], w.end.v[2]);
            if (relative) euler += Transform::QuatToEuler(from);
            w.start = FromQuat(from);
            w.end = FromQuat(Transform::EulerToQuat(euler));
            break;
        }
        case Kind::Shake:
            BuildShakeOffsets(c.shakeOffsets, c.shapeVector, c.shapeCount, c.shapeA, c.shapeFlag, runtime_.GetRandom());
            w.start = current;
            break;
        case Kind::Punch: w.start = current; break;
        case Kind::Sequence:
        case Kind::Call: break;
    }
    if (h.callbackMask & CallbackBit(kOnStart)) return Fire(index, kOnStart);
    return true;
}

void TweenService::AdvanceBy(std::uint32_t index, float delta) {
    Hot& h = hot_[index];
    [[maybe_unused]] Warm& w = warm_[index];
    const std::uint32_t generation = w.generation;
    const float d = h.duration;
    std::int32_t k = w.completedLoops;
    double p = h.position;
    long long crossed = 0;
    bool completed = false, rewound = false;
    if (!(h.flags & kBackwards)) {
        if (d <= 0) {
            // Nothing to play: every loop ends at once (also for endless loops).
            completed = true;
            p = 0;
            if (w.loops > 0) {
                crossed = w.loops - 1 - k;
                k = w.loops - 1;
            }
        } else if (p += delta; static_cast<float>(p) >= d) {
            // The end as the lanes see it: the position rounded to single precision.
            p = std::max(p, static_cast<double>(d));
            const double passed = std::floor(p / d);
            const double remaining = w.loops < 0 ? std::numeric_limits<double>::infinity() : w.loops - 1.0 - k;
            if (passed > remaining) {
                crossed = static_cast<long long>(remaining);
                k = w.loops - 1;
                p = d;
                completed = true;
            } else {
                crossed = static_cast<long long>(passed);
                // Endless tweens keep the loop count bounded; an even step keeps yoyo parity.
                const long long next = k + crossed;
                k = static_cast<std::int32_t>(next > (1ll << 30) ? next % (1ll << 30) : next);
                p = std::clamp(p - passed * d, 0.0, static_cast<double>(std::nextafter(d, 0.0f)));
            }
        }
    } else {
        if (d <= 0) {
            crossed = k;
            k = 0;
            p = 0;
            rewound = true;
        } else if ((p -= delta) <= 0) {
            const double passed = p < 0 ? std::ceil(-p / d) : 0;
            if (passed > k) {
                crossed = k;
                k = 0;
                p = 0;
                rewound = true;
            } else {
                crossed = static_cast<long long>(passed);
                k -= static_cast<std::int32_t>(passed);
                p = std::clamp(p + passed * d, 0.0, static_cast<double>(d));
                rewound = k == 0 && p <= 0;
            }
        }
    }
    MoveTo(index, k, p, false);
    if (w.generation != generation) return;
    if (completed) {
        h.flags |= kComplete;
        h.flags &= ~kPlaying;
    }
    if (rewound) h.flags &= ~kPlaying;
    Report(index, generation, static_cast<int>(std::min<long long>(crossed, 1 << 20)), completed, false);
}

void TweenService::MoveTo(std::uint32_t index, std::int32_t loop, double position, bool quiet) {
    Hot& h = hot_[index];
    [[maybe_unused]] Warm& w = warm_[index];
    if (h.kind != Kind::Sequence) {
        w.completedLoops = loop;
        h.position = position;
        Render(index);
        return;
    }
    const std::uint32_t generation = w.generation;
    const std::int32_t k0 = w.completedLoops;
    const float p0 = h.position;
    const float d = h.duration;
    const bool restartLike = h.loopType != LoopType::Yoyo;
    if (loop > k0 || (loop == k0 && position >= p0)) {
        // Whole loops in between change nothing that the last two will not redo.
        const std::int32_t first = loop - k0 > 2 ? loop - 1 : k0;
        for (std::int32_t k = first; k <= loop; ++k) {
            w.completedLoops = k;
            if (k != k0 && restartLike) {
                SequenceJump(index, false);
                if (w.generation != generation) return;
                h.flags |= kFreshLoop;
            }
            SequenceSegment(index, k, k == k0 ? p0 : 0, k == loop ? position : d, quiet);
            if (w.generation != generation) return;
        }
    } else {
        const std::int32_t first = k0 - loop > 2 ? loop + 1 : k0;
        for (std::int32_t k = first; k >= loop; --k) {
            w.completedLoops = k;
            if (k != k0 && restartLike) {
                SequenceJump(index, true);
                if (w.generation != generation) return;
            }
            SequenceSegment(index, k, k == k0 ? p0 : d, k == loop ? position : 0, quiet);
            if (w.generation != generation) return;
        }
    }
    w.completedLoops = loop;
    h.position = position;
}

void TweenService::Report(std::uint32_t index, std::uint32_t generation, int loopsCrossed, bool completed, bool quiet) {
    if (quiet) return;
    Hot& h = hot_[index];
    [[maybe_unused]] Warm& w = warm_[index];
    if (w.generation != generation) return;
    if ((h.callbackMask & CallbackBit(kOnUpdate)) && !Fire(index, kOnUpdate)) return;
    if (h.callbackMask & CallbackBit(kOnStepComplete)) {
        const int steps = std::min(loopsCrossed + (completed ? 1 : 0), 1024);
        for (int s = 0; s < steps; ++s)
            if (!Fire(index, kOnStepComplete)) return;
    }
    if (!completed) return;
    if ((h.callbackMask & CallbackBit(kOnComplete)) && !Fire(index, kOnComplete)) return;
    if ((h.flags & kAutoKill) && (h.flags & kComplete) && !(h.flags & kNested)) DoKill(index, true);
}

// ---------------------------------------------------------------- sequences at run time

void TweenService::SequenceSegment(std::uint32_t index, std::int32_t loop, float from, float to, bool quiet) {
    Hot& h = hot_[index];
    [[maybe_unused]] Warm& w = warm_[index];
    const float d = h.duration;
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

void TweenService::SequenceGoTo(std::uint32_t index, float from, float to, bool quiet) {
    Warm& w = warm_[index];
    const std::uint32_t generation = w.generation;
    std::vector<SequenceItem>& items = cold_[index].items;
    const float lo = std::min(from, to), hi = std::max(from, to);
    const bool forward = to >= from;
    const std::size_t count = items.size();
    for (std::size_t n = 0; n < count; ++n) {
        const SequenceItem item = items[forward ? n : count - 1 - n];
        if (item.index == kNone) {
            const bool crossed = forward ? (from < item.start && item.start <= to) : (to <= item.start && item.start < from);
            if (!quiet && crossed) {
                Guarded([&] { nodes_[item.callback].callback(); });
                if (w.generation != generation) return;
            }
            continue;
        }
        // Only tweens whose span meets the swept time: a finished earlier tween must not
        // overwrite a later one on the same property.
        if (item.start > hi || item.start + item.length < lo) continue;
        const Hot& nested = hot_[item.index];
        if (warm_[item.index].generation != item.generation || !(nested.flags & kAlive)) continue;
        NestedGoTo(item.index, std::clamp(to - item.start, 0.0f, item.length), quiet);
        if (w.generation != generation) return;
    }
}

void TweenService::SequenceJump(std::uint32_t index, bool toEnd) {
    Warm& w = warm_[index];
    const std::uint32_t generation = w.generation;
    std::vector<SequenceItem>& items = cold_[index].items;
    const std::size_t count = items.size();
    for (std::size_t n = 0; n < count; ++n) {
        const SequenceItem item = items[toEnd ? n : count - 1 - n];
        if (item.index == kNone) continue;
        const Hot& nested = hot_[item.index];
        if (warm_[item.index].generation != item.generation || !(nested.flags & kAlive)) continue;
        if (!toEnd && !(nested.flags & kStarted)) continue;
        NestedGoTo(item.index, toEnd ? item.length : 0, true);
        if (w.generation != generation) return;
    }
}

void TweenService::NestedGoTo(std::uint32_t index, float time, bool quiet) {
    Hot& h = hot_[index];
    [[maybe_unused]] Warm& w = warm_[index];
    const std::uint32_t generation = w.generation;
    if ((h.flags & kHasTarget) && !TargetAlive(index)) {
        DoKill(index, false);
        return;
    }
    float e = time - w.delay;
    if (!(h.flags & kStarted)) {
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
        k = std::clamp(static_cast<std::int32_t>(e / d), 0, loops - 1);
        p = std::clamp(e - static_cast<float>(k) * d, 0.0f, d);
        atEnd = false;
    }
    const std::int32_t k0 = w.completedLoops;
    MoveTo(index, k, p, quiet);
    if (w.generation != generation) return;
    const bool wasComplete = h.flags & kComplete;
    if (atEnd)
        h.flags |= kComplete;
    else
        h.flags &= ~kComplete;
    Report(index, generation, std::abs(k - k0), atEnd && !wasComplete, quiet);
}

// ---------------------------------------------------------------- values

float TweenService::EasedProgress(std::uint32_t index, float t) {
    const Hot& h = hot_[index];
    [[maybe_unused]] const Warm& w = warm_[index];
    if (h.ease != Ease::Custom) return EvaluateEase(h.ease, t, w.easeParameters);
    const Cold& c = cold_[index];
    t = std::clamp(t, 0.0f, 1.0f);
    if (c.useCurve) return c.curve.Evaluate(t);
    if (c.easeFunction) {
        float e = t;
        Guarded([&] { e = c.easeFunction(t); });
        return e;
    }
    return t;
}

void TweenService::Render(std::uint32_t index) {
    Hot& h = hot_[index];
    [[maybe_unused]] Warm& w = warm_[index];
    if (h.kind == Kind::Sequence || h.kind == Kind::Call) return;
    const float d = h.duration;
    float t = Progress(h.position, d);
    const std::int32_t k = w.completedLoops;
    if (h.loopType == LoopType::Yoyo && (k & 1)) t = 1 - t;
    const std::int32_t increments = h.loopType == LoopType::Incremental ? k : 0;
    const float e = EasedProgress(index, t);
    TweenValue v;
    switch (h.kind) {
        case Kind::Value:
        case Kind::Alpha: Blend(w.start, w.end, e, increments, v); break;
        case Kind::Quaternion: {
            const glm::quat from = AsQuat(w.start), to = AsQuat(w.end);
            glm::quat q = e == 1 ? to : glm::slerp(from, to, e);
            if (increments > 0) q = from * glm::pow(glm::inverse(from) * to, static_cast<float>(increments) + e);
            v = FromQuat(glm::normalize(q));
            break;
        }
        case Kind::Punch: {
            const Cold& c = cold_[index];
            const glm::vec3 offset = PunchOffset(c.shapeVector, e, c.shapeCount, c.shapeA);
            v = w.start;
            for (int l = 0; l < 3; ++l) v.v[l] += offset[l];
            break;
        }
        case Kind::Shake: {
            const Cold& c = cold_[index];
            const glm::vec3 offset = ShakeOffset(c.shakeOffsets, e);
            v = w.start;
            for (int l = 0; l < 3; ++l) v.v[l] += offset[l];
            break;
        }
        case Kind::Jump: {
            const Cold& c = cold_[index];
            Blend(w.start, w.end, e, increments, v);
            v.v[1] += JumpHeight(e, c.shapeA, c.shapeCount);
            break;
        }
        case Kind::Sequence:
        case Kind::Call: return;
    }
    Apply(index, v);
}

void TweenService::Apply(std::uint32_t index, const TweenValue& value) {
    Hot& h = hot_[index];
    [[maybe_unused]] Warm& w = warm_[index];
    if ((h.flags & kHasTarget) && !TargetAlive(index)) {
        DoKill(index, false);
        return;
    }
    if (h.invoke) Guarded([&] { h.invoke(h.word, value); });
}

// ---------------------------------------------------------------- control

void TweenService::DoComplete(std::uint32_t index) {
    Unlane(index);
    Hot& h = hot_[index];
    [[maybe_unused]] Warm& w = warm_[index];
    const std::uint32_t generation = w.generation;
    if (h.flags & kComplete) return;
    if (!(h.flags & kStarted) && !StartRecord(index)) return;
    h.flags |= kDelayDone;
    const std::int32_t k0 = w.completedLoops;
    const std::int32_t last = w.loops < 0 ? k0 : w.loops - 1;
    MoveTo(index, last, h.duration, false);
    if (w.generation != generation) return;
    h.flags |= kComplete;
    h.flags &= ~kPlaying;
    Report(index, generation, std::max(0, last - k0), true, false);
}

void TweenService::DoRestart(std::uint32_t index, bool includeDelay) {
    Unlane(index);
    Hot& h = hot_[index];
    [[maybe_unused]] Warm& w = warm_[index];
    const std::uint32_t generation = w.generation;
    if (h.flags & kStarted) {
        if (h.kind == Kind::Sequence) SequenceJump(index, false);
        if (w.generation != generation) return;
        w.completedLoops = 0;
        h.position = 0;
        h.flags |= kFreshLoop;
        Render(index);
        if (w.generation != generation) return;
    }
    h.flags &= ~(kComplete | kBackwards);
    h.flags |= kPlaying;
    if (includeDelay && w.delay > 0) {
        w.delayElapsed = 0;
        h.flags &= ~kDelayDone;
    } else {
        h.flags |= kDelayDone;
    }
}

void TweenService::DoKill(std::uint32_t index, bool callbacks) {
    Hot& h = hot_[index];
    [[maybe_unused]] Warm& w = warm_[index];
    if (!(h.flags & kAlive) || (h.flags & kKilling)) return;
    h.flags |= kKilling;
    if (w.lane != kNoLane) {
        // Its position and setter state no longer matter.
        lanes_[w.lane].Drop(w.laneEntry);
        w.lane = kNoLane;
    }
    if (h.kind == Kind::Sequence) {
        const std::vector<SequenceItem>& items = cold_[index].items;
        for (std::size_t n = 0; n < items.size(); ++n) {
            const SequenceItem item = items[n];
            if (item.index != kNone && warm_[item.index].generation == item.generation) DoKill(item.index, callbacks);
        }
    }
    if (callbacks && (h.callbackMask & CallbackBit(kOnKill))) Fire(index, kOnKill);
    h.flags &= kGetterOwns | kColdDirty;
    if (++w.generation == 0) w.generation = 1;
    --alive_;
    // At depth 1 with a kill-all running we are in the pass of an outermost KillAll (user
    // code that calls back in adds depth), and no slot is handed out before it ends. A
    // slot with nothing to tear down then goes back right away: queueing it would walk
    // every record a second time, from memory once the pool outgrows the cache.
    if (h.flags == 0 && depth_ == 1 && killAllDepth_ > 0) {
        ReleaseSlot(index);
        return;
    }
    pending_.push_back(index);
    if (depth_ == 0) FlushPending();
}

void TweenService::ReleaseSlot(std::uint32_t index) {
    Hot& h = hot_[index];
    const std::uint16_t held = h.flags;
    ResetSetter(index);
    h.flags = 0;
    h.callbackMask = 0;
    if (held & (kGetterOwns | kColdDirty)) {
        Cold& c = cold_[index];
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

void TweenService::ResetSetter(std::uint32_t index) {
    Hot& h = hot_[index];
    if (h.flags & kColdDirty) {
        Cold& c = cold_[index];
        if (c.destroyInline) c.destroyInline(h.word);
        c.destroyInline = nullptr;
        c.setter.Reset();
    }
    h.invoke = nullptr;
}

void TweenService::FlushPending() {
    ++depth_;  // destructors of captured state may call back in
    for (std::size_t n = 0; n < pending_.size(); ++n) ReleaseSlot(pending_[n]);
    pending_.clear();
    --depth_;
    if (releaseRequested_) {
        releaseRequested_ = false;
        // Tweens made after a Clear() by the same callbacks keep the pools alive.
        if (alive_ == 0) ReleaseAll();
    }
}

void TweenService::ReleaseAll() {
    std::uint32_t highest = generationFloor_;
    for (std::uint32_t i = 0; i < warm_.Size(); ++i) highest = std::max(highest, warm_[i].generation);
    generationFloor_ = highest + 1 == 0 ? 1 : highest + 1;
    ++depth_;
    hot_.Release();
    warm_.Release();
    cold_.Release();
    nodes_.Release();
    --depth_;
    for (TweenDetail::Lane& lane : lanes_) lane.Release();
    for (auto* v : {&freeSlots_, &freeNodes_, &pending_, &lists_[0], &lists_[1], &lists_[2], &lists_[3], &late_[0],
                    &late_[1], &late_[2], &late_[3]}) {
        v->clear();
        v->shrink_to_fit();
    }
}

int TweenService::KillAll(bool complete) {
    Guard guard(*this);
    ++killAllDepth_;
    const std::uint32_t count = hot_.Size();
    int killed = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const Hot& h = hot_[i];
        [[maybe_unused]] const Warm& w = warm_[i];
        if (!(h.flags & kAlive) || (h.flags & (kNested | kKilling))) continue;
        ++killed;
        if (complete) DoComplete(i);
        DoKill(i, true);
    }
    --killAllDepth_;
    return killed;
}

void TweenService::Clear() {
    {
        Guard guard(*this);
        const std::uint32_t count = hot_.Size();
        for (std::uint32_t i = 0; i < count; ++i)
            if ((hot_[i].flags & kAlive) && !(hot_[i].flags & kNested)) DoKill(i, false);
        releaseRequested_ = true;
    }
}

// ---------------------------------------------------------------- callbacks

std::uint32_t TweenService::NewNode(TweenCallback callback) {
    std::uint32_t n;
    if (!freeNodes_.empty()) {
        n = freeNodes_.back();
        freeNodes_.pop_back();
    } else {
        n = nodes_.Grow();
    }
    nodes_[n].callback = std::move(callback);
    nodes_[n].next = kNone;
    return n;
}

void TweenService::FreeNodes(std::uint32_t head) {
    while (head != kNone) {
        CallbackNode& node = nodes_[head];
        node.callback.Reset();
        freeNodes_.push_back(head);
        head = node.next;
        node.next = kNone;
    }
}

void TweenService::AddCallback(std::uint32_t index, CallbackKind kind, TweenCallback callback) {
    if (!callback) return;
    const std::uint32_t n = NewNode(std::move(callback));
    Cold& c = cold_[index];
    if (c.tail[kind] == kNone)
        c.head[kind] = n;
    else
        nodes_[c.tail[kind]].next = n;
    c.tail[kind] = n;
    hot_[index].callbackMask |= CallbackBit(kind);
    hot_[index].flags |= kColdDirty;
}

bool TweenService::Fire(std::uint32_t index, CallbackKind kind) {
    const Hot& h = hot_[index];
    [[maybe_unused]] const Warm& w = warm_[index];
    const std::uint32_t generation = w.generation;
    // Nodes of a live tween are never recycled, and ones added meanwhile are linked at
    // the tail, so walking on after a call is safe.
    for (std::uint32_t n = cold_[index].head[kind]; n != kNone;) {
        CallbackNode& node = nodes_[n];
        Guarded([&] { node.callback(); });
        if (w.generation != generation || !(h.flags & kAlive)) return false;
        n = node.next;
    }
    return true;
}

// ---------------------------------------------------------------- sequence building

bool TweenService::CanAddTo(std::uint32_t sequence, const char* what) {
    if (sequence == kNone || hot_[sequence].kind != Kind::Sequence) return false;
    if (hot_[sequence].flags & (kStarted | kNested)) {
        Log::Error(std::string("A ") + what + " can't be added to a sequence that has started or is nested.");
        return false;
    }
    return true;
}

void TweenService::InsertItem(std::uint32_t sequence, const SequenceItem& item) {
    std::vector<SequenceItem>& items = cold_[sequence].items;
    const auto at = std::upper_bound(items.begin(), items.end(), item.start,
                                     [](float t, const SequenceItem& i) { return t < i.start; });
    items.insert(at, item);
}

void TweenService::AddNested(std::uint32_t sequence, float time, const Tween& tween, bool prepend) {
    const std::uint32_t ci = ResolveControllable(tween);
    if (ci == kNone || ci == sequence) return;
    Hot* child = &hot_[ci];
    const Warm* childWarm = &warm_[ci];
    if (child->flags & kStarted) {
        Log::Error("A tween that has already started can't be added to a sequence.");
        return;
    }
    const float length = childWarm->delay + child->duration * static_cast<float>(childWarm->loops < 0 ? 1 : childWarm->loops);
    child->flags |= kNested;
    cold_[tween.index_].parent = sequence;
    Hot& s = hot_[sequence];
    Cold& c = cold_[sequence];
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

void TweenService::AddCallbackItem(std::uint32_t sequence, float time, TweenCallback callback) {
    if (!callback) return;
    InsertItem(sequence, {time, 0, kNone, 0, NewNode(std::move(callback))});
    hot_[sequence].flags |= kColdDirty;
    hot_[sequence].duration = std::max(hot_[sequence].duration, time);
}

// ---------------------------------------------------------------- ids

bool TweenService::HasId(std::uint32_t index, const IdKey& key) {
    const Cold& c = cold_[index];
    return key.isInt ? c.idKind == 2 && c.intId == key.intId : c.idKind == 1 && c.stringId == key.stringId;
}

template <class F>
int TweenService::ForEachWithId(const IdKey& key, F f) {
    Guard guard(*this);
    ++killAllDepth_;
    const std::uint32_t count = hot_.Size();
    int hits = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const Hot& h = hot_[i];
        [[maybe_unused]] const Warm& w = warm_[i];
        if (!(h.flags & kAlive) || (h.flags & (kNested | kKilling)) || !HasId(i, key)) continue;
        ++hits;
        f(i);
    }
    --killAllDepth_;
    return hits;
}

int TweenService::Complete(std::string_view id) {
    return ForEachWithId({false, 0, id}, [&](std::uint32_t i) { DoComplete(i); });
}
int TweenService::Complete(int id) {
    return ForEachWithId({true, id, {}}, [&](std::uint32_t i) { DoComplete(i); });
}
int TweenService::Restart(std::string_view id) {
    return ForEachWithId({false, 0, id}, [&](std::uint32_t i) { DoRestart(i, true); });
}
int TweenService::Restart(int id) {
    return ForEachWithId({true, id, {}}, [&](std::uint32_t i) { DoRestart(i, true); });
}
int TweenService::Pause(std::string_view id) {
    return ForEachWithId({false, 0, id}, [&](std::uint32_t i) {
        Unlane(i);
        hot_[i].flags &= ~kPlaying;
    });
}
int TweenService::Pause(int id) {
    return ForEachWithId({true, id, {}}, [&](std::uint32_t i) {
        Unlane(i);
        hot_[i].flags &= ~kPlaying;
    });
}
int TweenService::Play(std::string_view id) {
    return ForEachWithId({false, 0, id}, [&](std::uint32_t i) {
        if (!(hot_[i].flags & kComplete)) hot_[i].flags |= kPlaying;
    });
}
int TweenService::Play(int id) {
    return ForEachWithId({true, id, {}}, [&](std::uint32_t i) {
        if (!(hot_[i].flags & kComplete)) hot_[i].flags |= kPlaying;
    });
}

int TweenService::Kill(std::string_view id, bool complete) {
    return ForEachWithId({false, 0, id}, [&](std::uint32_t i) {
        if (complete) DoComplete(i);
        DoKill(i, true);
    });
}

int TweenService::Kill(int id, bool complete) {
    return ForEachWithId({true, id, {}}, [&](std::uint32_t i) {
        if (complete) DoComplete(i);
        DoKill(i, true);
    });
}

std::vector<Tween> TweenService::Find(std::string_view id) {
    std::vector<Tween> out;
    ForEachWithId({false, 0, id}, [&](std::uint32_t i) { out.push_back({i, warm_[i].generation}); });
    return out;
}

std::vector<Tween> TweenService::Find(int id) {
    std::vector<Tween> out;
    ForEachWithId({true, id, {}}, [&](std::uint32_t i) { out.push_back({i, warm_[i].generation}); });
    return out;
}

bool TweenService::IsTweening(std::string_view id) {
    bool playing = false;
    ForEachWithId({false, 0, id}, [&](std::uint32_t i) { playing = playing || (hot_[i].flags & kPlaying); });
    return playing;
}

bool TweenService::IsTweening(int id) {
    bool playing = false;
    ForEachWithId({true, id, {}}, [&](std::uint32_t i) { playing = playing || (hot_[i].flags & kPlaying); });
    return playing;
}

}  // namespace Engine
