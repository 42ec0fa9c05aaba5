#include "engine/tween/detail/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/Runtime.h"

namespace Engine::TweenDetail {

TweenCore::~TweenCore() {
    ++reentry_.depth;  // never lowered: destructors of captured state must not recycle
    for (std::uint32_t i = 0; i < hot_.Size(); ++i) ResetSetter(i);
}

// ---------------------------------------------------------------- handles

std::uint32_t TweenCore::Resolve(const Tween& tween) const {
    const std::uint32_t i = tween.Index();
    if (tween.Generation() == 0 || i >= hot_.Size()) return kNone;
    const Hot& h = hot_[i];
    const bool live = warm_[i].generation == tween.Generation() && (h.flags & kAlive) && !(h.flags & kKilling);
    return live ? i : kNone;
}

std::uint32_t TweenCore::ResolveControllable(const Tween& tween) const {
    const std::uint32_t i = Resolve(tween);
    return i != kNone && !(hot_[i].flags & kNested) ? i : kNone;
}

std::uint32_t TweenCore::Allocate(Kind kind, TweenGetter&& getter, float duration, ObjectId target) {
    std::uint32_t i;
    if (!freeSlots_.empty() && reentry_.sweeps == 0) {
        i = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        i = hot_.Grow();
        warm_.Grow();
        cold_.Grow();
        warm_[i].generation = generationFloor_;
    }
    Hot& h = hot_[i];
    Warm& w = warm_[i];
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

// ---------------------------------------------------------------- making tweens

namespace {

float FiniteOrZero(float x) { return std::isfinite(x) ? x : 0; }

}  // namespace

void TweenCore::StoreSetter(std::uint32_t index, PackedSetter&& setter) {
    Hot& h = hot_[index];
    if (setter.Inline()) {
        h.invoke = setter.Invoker();
        warm_[index].wordMovable = setter.BytewiseMovable();
        if (const PackedSetter::Destroyer destroy = setter.MoveInto(h.word)) {
            cold_[index].destroyInline = destroy;
            h.flags |= kColdDirty;
        }
        return;
    }
    Cold& c = cold_[index];
    c.setter = setter.TakeBoxed();
    warm_[index].wordMovable = true;  // the word holds a pointer
    h.flags |= kColdDirty;
    if (!c.setter) return;
    TweenSetter* stored = &c.setter;  // records never move
    std::memcpy(h.word, &stored, sizeof stored);
    h.invoke = [](void* word, TweenValue v) {
        TweenSetter* s;
        std::memcpy(&s, word, sizeof s);
        (*s)(v);
    };
}

Tween TweenCore::MakeValue(Kind kind, TweenGetter&& getter, PackedSetter&& setter, const TweenValue& end, int lanes,
                           float duration, ObjectId target) {
    const std::uint32_t i = Allocate(kind, std::move(getter), duration, target);
    StoreSetter(i, std::move(setter));
    warm_[i].end = end;
    hot_[i].lanes = static_cast<std::uint8_t>(std::clamp(lanes, 1, 4));
    return HandleOf(i);
}

Tween TweenCore::MakePunch(TweenGetter&& getter, PackedSetter&& setter, glm::vec3 punch, int vibrato, float elasticity,
                           float duration, ObjectId target) {
    const std::uint32_t i = Allocate(Kind::Punch, std::move(getter), duration, target);
    StoreSetter(i, std::move(setter));
    ShapeSettings& shape = cold_[i].shape;
    shape.amount = punch;
    shape.vibrato = vibrato;
    shape.elasticity = FiniteOrZero(elasticity);
    return HandleOf(i);
}

Tween TweenCore::MakeShake(TweenGetter&& getter, PackedSetter&& setter, glm::vec3 strength, int vibrato, float randomness,
                           bool fadeOut, float duration, ObjectId target) {
    const std::uint32_t i = Allocate(Kind::Shake, std::move(getter), duration, target);
    StoreSetter(i, std::move(setter));
    ShapeSettings& shape = cold_[i].shape;
    shape.amount = strength;
    shape.vibrato = vibrato;
    shape.randomness = FiniteOrZero(randomness);
    shape.fadeOut = fadeOut;
    return HandleOf(i);
}

Tween TweenCore::MakeJump(TweenGetter&& getter, PackedSetter&& setter, const TweenValue& end, float power, int jumps,
                          float duration, ObjectId target) {
    const std::uint32_t i = Allocate(Kind::Jump, std::move(getter), duration, target);
    StoreSetter(i, std::move(setter));
    ShapeSettings& shape = cold_[i].shape;
    shape.power = FiniteOrZero(power);
    shape.jumps = jumps;
    warm_[i].end = end;
    hot_[i].lanes = 3;
    return HandleOf(i);
}

Sequence TweenCore::MakeSequence() {
    const std::uint32_t i = Allocate(Kind::Sequence, {}, 0, {});
    return {i, warm_[i].generation};
}

Tween TweenCore::MakeDelayedCall(float delay, TweenCallback&& callback, bool unscaled) {
    const std::uint32_t i = Allocate(Kind::Call, {}, delay, {});
    Hot& h = hot_[i];
    h.flags |= kAutoKill | kPlaying;
    if (unscaled) h.flags |= kUnscaled;
    if (callback) AddCallback(i, kOnComplete, std::move(callback));
    return HandleOf(i);
}

// ---------------------------------------------------------------- recycling

void TweenCore::ReleaseSlot(std::uint32_t index) {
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

void TweenCore::ResetSetter(std::uint32_t index) {
    Hot& h = hot_[index];
    if (h.flags & kColdDirty) {
        Cold& c = cold_[index];
        if (c.destroyInline) c.destroyInline(h.word);
        c.destroyInline = nullptr;
        c.setter.Reset();
    }
    h.invoke = nullptr;
}

void TweenCore::FlushPending() {
    // Destructors of captured state may call back in: they must not recycle meanwhile.
    ++reentry_.depth;
    for (std::size_t n = 0; n < pending_.size(); ++n) ReleaseSlot(pending_[n]);
    pending_.clear();
    --reentry_.depth;
    if (reentry_.releaseRequested) {
        reentry_.releaseRequested = false;
        // Tweens made after a Clear() by the same callbacks keep the pools alive.
        if (alive_ == 0) ReleaseAll();
    }
}

void TweenCore::ReleaseAll() {
    std::uint32_t highest = generationFloor_;
    for (std::uint32_t i = 0; i < warm_.Size(); ++i) highest = std::max(highest, warm_[i].generation);
    generationFloor_ = highest + 1 == 0 ? 1 : highest + 1;
    ++reentry_.depth;
    hot_.Release();
    warm_.Release();
    cold_.Release();
    nodes_.Release();
    --reentry_.depth;
    for (Lane& lane : lanes_) lane.Release();
    for (auto* v : {&freeSlots_, &freeNodes_, &pending_, &lists_[0], &lists_[1], &lists_[2], &lists_[3], &late_[0],
                    &late_[1], &late_[2], &late_[3]}) {
        v->clear();
        v->shrink_to_fit();
    }
}

int TweenCore::KillAll(bool complete) {
    SweepScope sweep(*this);
    const std::uint32_t count = hot_.Size();
    int killed = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const Hot& h = hot_[i];
        if (!(h.flags & kAlive) || (h.flags & (kNested | kKilling))) continue;
        ++killed;
        if (complete) DoComplete(i);
        DoKill(i, true);
    }
    return killed;
}

void TweenCore::Clear() {
    CallScope call(*this);
    const std::uint32_t count = hot_.Size();
    for (std::uint32_t i = 0; i < count; ++i)
        if ((hot_[i].flags & kAlive) && !(hot_[i].flags & kNested)) DoKill(i, false);
    reentry_.releaseRequested = true;
}

}  // namespace Engine::TweenDetail
