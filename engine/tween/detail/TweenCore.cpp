#include "engine/tween/detail/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/Runtime.h"

namespace Engine::TweenDetail {

TweenCore::~TweenCore() {
    ++reentry_.depth;  // never lowered: destructors of captured state must not recycle
    // An inline setter lives in raw bytes that the record's own destructor knows nothing about, so
    // it has to be destroyed by hand. Free slots have no flags set and pass through harmlessly.
    for (std::uint32_t i = 0; i < pool_.Size(); ++i) pool_.ResetSetter(i);
}

// ---------------------------------------------------------------- handles

std::uint32_t TweenCore::Resolve(const Tween& tween) const {
    const std::uint32_t i = tween.Index();
    // Generation 0 marks an empty handle, and an index past the pool can come from a handle older
    // than the last ReleaseAll.
    if (tween.Generation() == 0 || i >= pool_.Size()) return kNone;
    const Hot& h = pool_.hot[i];
    // A tween being killed no longer resolves, so its own callbacks can't control it through the
    // handle.
    const bool live = pool_.warm[i].generation == tween.Generation() && (h.flags & kAlive) && !(h.flags & kKilling);
    return live ? i : kNone;
}

std::uint32_t TweenCore::ResolveControllable(const Tween& tween) const {
    const std::uint32_t i = Resolve(tween);
    // A nested tween is driven by its sequence, so it can't be controlled directly.
    return i != kNone && !(pool_.hot[i].flags & kNested) ? i : kNone;
}

// Inlined into both Allocate overloads: making a tween is a hot path of game code, and a
// call less per tween is measurable there.
[[gnu::always_inline]] inline std::uint32_t TweenCore::NewRecord(Kind kind, TweenGetter&& getter, const TweenValue& end,
                                                                 int lanes, float duration, ObjectId target) {
    // During a sweep the slot is always a new one at the end. KillAll fixes its count beforehand,
    // so a tween made by a callback it triggers lies beyond the loop and survives.
    const std::uint32_t i = pool_.TakeSlot(reentry_.sweeps > 0);
    Hot& h = pool_.hot[i];
    Warm& w = pool_.warm[i];
    h.flags = static_cast<std::uint16_t>(kAlive | (defaultAutoPlay_ ? kPlaying : 0) | (defaultAutoKill_ ? kAutoKill : 0) |
                                         (target.generation != 0 ? kHasTarget : 0));
    h.kind = kind;
    // SequenceSegment eases the sequence's own time, so the default ease would shift the moments
    // at which its items run.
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
    w.end = end;
    h.lanes = static_cast<std::uint8_t>(std::clamp(lanes, 1, 4));
    h.invoke = nullptr;
    if (getter) {
        // Asked before the move, while the getter still holds its captures.
        if (getter.NeedsDestruction()) h.flags |= kGetterOwns;
        pool_.cold[i].getter = std::move(getter);
        h.flags |= kHasGetter;
    }
    ++alive_;
    List(i, UpdateType::Normal);
    return i;
}

// ---------------------------------------------------------------- making tweens

namespace {

float FiniteOrZero(float x) { return std::isfinite(x) ? x : 0; }

}  // namespace

// Keeps a small setter in the hot word and a larger one in the cold record, with a pointer to it
// in the word. Either way the caller uses h.invoke with the word and needn't know which it is.
// Only a setter that needs destroying, or a boxed one, sets kColdDirty.
[[gnu::always_inline]] inline void TweenCore::StoreSetter(std::uint32_t index, PackedSetter&& setter) {
    Hot& h = pool_.hot[index];
    if (setter.Inline()) {
        h.invoke = setter.Invoker();
        pool_.warm[index].wordMovable = setter.BytewiseMovable();
        // ResetSetter finds the destroyer only through kColdDirty, so the two are set together.
        if (const PackedSetter::Destroyer destroy = setter.MoveInto(h.word)) {
            pool_.cold[index].destroyInline = destroy;
            h.flags |= kColdDirty;
        }
        return;
    }
    Cold& c = pool_.cold[index];
    c.setter = setter.TakeBoxed();
    pool_.warm[index].wordMovable = true;  // the word holds a pointer
    h.flags |= kColdDirty;
    // An empty setter leaves invoke null, as NewRecord set it.
    if (!c.setter) return;
    TweenSetter* stored = &c.setter;  // records never move
    std::memcpy(h.word, &stored, sizeof stored);
    h.invoke = [](void* word, TweenValue v) {
        TweenSetter* s;
        std::memcpy(&s, word, sizeof s);
        (*s)(v);
    };
}

Tween TweenCore::Allocate(Kind kind, TweenGetter&& getter, PackedSetter&& setter, const TweenValue& end, int lanes,
                          float duration, ObjectId target) {
    const std::uint32_t i = NewRecord(kind, std::move(getter), end, lanes, duration, target);
    StoreSetter(i, std::move(setter));
    return HandleOf(i);
}

// Returns the bare slot without a setter, for sequences and delayed calls, which write no value of
// their own.
std::uint32_t TweenCore::Allocate(Kind kind, TweenGetter&& getter, float duration, ObjectId target) {
    return NewRecord(kind, std::move(getter), {}, 4, duration, target);
}

Tween TweenCore::MakePunch(TweenGetter&& getter, PackedSetter&& setter, glm::vec3 punch, int vibrato, float elasticity,
                           float duration, ObjectId target) {
    const Tween tween = Allocate(Kind::Punch, std::move(getter), std::move(setter), {}, 4, duration, target);
    ShapeSettings& shape = pool_.cold[tween.Index()].shape;
    shape.amount = punch;
    shape.vibrato = vibrato;
    shape.elasticity = FiniteOrZero(elasticity);
    return tween;
}

Tween TweenCore::MakeShake(TweenGetter&& getter, PackedSetter&& setter, glm::vec3 strength, int vibrato, float randomness,
                           bool fadeOut, float duration, ObjectId target) {
    const Tween tween = Allocate(Kind::Shake, std::move(getter), std::move(setter), {}, 4, duration, target);
    ShapeSettings& shape = pool_.cold[tween.Index()].shape;
    shape.amount = strength;
    shape.vibrato = vibrato;
    shape.randomness = FiniteOrZero(randomness);
    shape.fadeOut = fadeOut;
    return tween;
}

Tween TweenCore::MakeJump(TweenGetter&& getter, PackedSetter&& setter, const TweenValue& end, float power, int jumps,
                          float duration, ObjectId target) {
    const Tween tween = Allocate(Kind::Jump, std::move(getter), std::move(setter), end, 3, duration, target);
    ShapeSettings& shape = pool_.cold[tween.Index()].shape;
    shape.power = FiniteOrZero(power);
    shape.jumps = jumps;
    return tween;
}

Sequence TweenCore::MakeSequence() {
    // The duration starts at 0 and grows as items are added.
    const std::uint32_t i = Allocate(Kind::Sequence, {}, 0, {});
    return {i, pool_.warm[i].generation};
}

Tween TweenCore::MakeDelayedCall(float delay, TweenCallback&& callback, bool unscaled) {
    // The delay becomes the duration, so the callback is simply what runs on completion. A
    // negative or NaN delay turns into 0 in NewRecord.
    const std::uint32_t i = Allocate(Kind::Call, {}, delay, {});
    Hot& h = pool_.hot[i];
    // Set whatever the defaults are: the caller expects the call to run without being played and
    // to go away afterwards.
    h.flags |= kAutoKill | kPlaying;
    if (unscaled) h.flags |= kUnscaled;
    if (callback) AddCallback(i, kOnComplete, std::move(callback));
    return HandleOf(i);
}

// ---------------------------------------------------------------- recycling



void TweenCore::FlushPending() {
    // Destructors of captured state may call back in: they must not recycle meanwhile.
    ++reentry_.depth;
    // The size is read again on each pass and the entries are reached by index, because a
    // destructor may append to pending_ and move its storage.
    for (std::size_t n = 0; n < pending_.size(); ++n) pool_.ReleaseSlot(pending_[n]);
    pending_.clear();
    --reentry_.depth;
    // The request is cleared before acting on it, so it is spent even when living tweens prevent
    // the release.
    if (reentry_.releaseRequested) {
        reentry_.releaseRequested = false;
        // Tweens made after a Clear() by the same callbacks keep the pools alive.
        if (alive_ == 0) ReleaseAll();
    }
}

void TweenCore::ReleaseAll() {
    ++reentry_.depth;  // destructors of captured state may call back in
    pool_.ReleaseMemory();
    --reentry_.depth;
    // Lanes and lists refer to slots by index, so they must be emptied along with the pools; an
    // entry left behind would point at a slot that is gone.
    for (Lane& lane : lanes_) lane.Release();
    for (auto* v : {&pending_, &lists_[0], &lists_[1], &lists_[2], &lists_[3], &late_[0], &late_[1], &late_[2], &late_[3]}) {
        v->clear();
        v->shrink_to_fit();
    }
}

int TweenCore::KillAll(bool complete) {
    SweepScope sweep(*this);
    const std::uint32_t count = pool_.Size();
    int killed = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const Hot& h = pool_.hot[i];
        // Nested tweens are left to their sequence and are not counted. Those already being killed
        // are skipped so that they aren't killed or counted twice.
        if (!(h.flags & kAlive) || (h.flags & (kNested | kKilling))) continue;
        ++killed;
        if (complete) DoComplete(i);
        DoKill(i, true);
    }
    return killed;
}

std::vector<Tween> TweenCore::PausePlaying() {
    SweepScope sweep(*this);
    std::vector<Tween> paused;
    const std::uint32_t count = pool_.Size();
    for (std::uint32_t i = 0; i < count; ++i) {
        Hot& h = pool_.hot[i];
        if (!(h.flags & kAlive) || (h.flags & (kNested | kKilling)) || !(h.flags & kPlaying)) continue;
        Unlane(i);
        pool_.hot[i].flags &= ~kPlaying;
        paused.push_back(HandleOf(i));
    }
    return paused;
}

void TweenCore::Clear() {
    CallScope call(*this);
    const std::uint32_t count = pool_.Size();
    for (std::uint32_t i = 0; i < count; ++i)
        if ((pool_.hot[i].flags & kAlive) && !(pool_.hot[i].flags & kNested)) DoKill(i, false);
    // Callbacks further up the stack may still be using the records, so the memory is only asked
    // to be released here. FlushPending does it later, and only if alive_ is 0 by then.
    reentry_.releaseRequested = true;
}

}  // namespace Engine::TweenDetail
