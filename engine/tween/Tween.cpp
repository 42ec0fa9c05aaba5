/*
 * Carries calls on a handle through to the pooled records it names. A call finds the current
 * service, checks the handle against its slot, then reads or changes the records in place, so the
 * handle itself holds no settings. Setters and controls need ResolveControllable to accept the
 * handle and call Unlane before their change. Queries use Resolve alone, leave lanes as they are
 * and get the position from PositionOf. Sequence builders also ask CanAddTo before they alter the
 * timeline.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

#include "engine/tween/TweenService.h"
#include "engine/tween/detail/TweenCore.h"

namespace Engine {

using namespace TweenDetail;

// Looked up on each call because a handle stores no service pointer: it acts on whichever service
// is current when it is used.
TweenCore* Tween::CurrentCore() {
    TweenService* service = TweenService::Current();
    return service ? service->core_.get() : nullptr;
}

// Every setter: find the service and the record, change it, hand the handle back.
#define TWEEN_EDIT(...)                                                   \
    if (TweenCore* s = CurrentCore())                                    \
        if (s->ResolveControllable(*this) != kNone) {                     \
            s->Unlane(index_);                                            \
            [[maybe_unused]] HotRecord* h = &s->HotOf(index_);             \
            [[maybe_unused]] WarmRecord* w = &s->WarmOf(index_);           \
            [[maybe_unused]] ColdRecord& c = s->ColdOf(index_);            \
            __VA_ARGS__                                                   \
        }                                                                 \
    return *this;

// Unset is replaced by the service default here, so a later change of that default does not reach
// this tween. The parameters are reset to those of the resolved ease, which discards an overshoot
// set earlier.
Tween Tween::SetEase(Ease ease) const {
    TWEEN_EDIT({
        h->ease = ease == Ease::Unset ? s->DefaultEase() : ease;
        w->easeParameters = DefaultEaseParameters(h->ease);
    })
}

// Both numbers are stored as given and interpreted at evaluation: for Flash, an overshoot of 4
// counts as 5 flashes, because FlashWave makes the count odd.
Tween Tween::SetEase(Ease ease, float overshoot, float period) const {
    TWEEN_EDIT({
        h->ease = ease == Ease::Unset ? s->DefaultEase() : ease;
        w->easeParameters = {overshoot, period};
    })
}

// Functions and keyframes both use Ease::Custom; useCurve tells them apart, so it has to be
// written together with the function or the keys.
Tween Tween::SetEase(EaseFunction curve) const {
    TWEEN_EDIT({
        h->ease = Ease::Custom;
        c.useCurve = false;
        c.easeFunction = std::move(curve);
        h->flags |= kColdDirty;
    })
}

Tween Tween::SetEase(const EaseCurve& curve) const { return SetEase(std::span<const Keyframe>(curve.Keys())); }

// The keys are copied into the record, so the caller's array or curve may go away afterwards. With
// no keys the ease is still Custom, and EaseCurve::Evaluate answers t.
Tween Tween::SetEase(std::span<const Keyframe> keys) const {
    TWEEN_EDIT({
        h->ease = Ease::Custom;
        c.useCurve = true;
        c.curve.Assign(keys);
        h->flags |= kColdDirty;
    })
}

// Before the start, clearing kDelayDone makes the new delay count even if an earlier one had
// already run out. Once the tween has started the flag is left alone.
Tween Tween::SetDelay(float seconds) const {
    TWEEN_EDIT({
        w->delay = NonNegative(seconds);
        if (!(h->flags & kStarted)) h->flags &= ~kDelayDone;
    })
}

// Stores either -1 or a count of at least 1, so 0 becomes 1 and -7 becomes -1. Duration and
// ElapsedPercentage rely on this: they take a negative count as endless and multiply by any other.
Tween Tween::SetLoops(int count, LoopType type) const {
    TWEEN_EDIT({
        w->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        h->loopType = type;
    })
}

Tween Tween::SetRelative(bool relative) const {
    TWEEN_EDIT({
        if (relative)
            h->flags |= kRelative;
        else
            h->flags &= ~kRelative;
    })
}

Tween Tween::SetAutoKill(bool autoKill) const {
    TWEEN_EDIT({
        if (autoKill)
            h->flags |= kAutoKill;
        else
            h->flags &= ~kAutoKill;
    })
}

// The field and the service's listing have to change together, so List gets the same type that
// GetUpdateType will report.
Tween Tween::SetUpdateType(UpdateType type) const {
    TWEEN_EDIT({
        h->updateType = type;
        s->List(index_, type);
    })
}

Tween Tween::SetUnscaledTime(bool unscaled) const {
    TWEEN_EDIT({
        if (unscaled)
            h->flags |= kUnscaled;
        else
            h->flags &= ~kUnscaled;
    })
}

// idKind says which id counts: 1 for text, 2 for a number. Setting the other kind later switches
// idKind but leaves the old value stored.
Tween Tween::SetId(std::string_view id) const {
    TWEEN_EDIT({
        c.stringId.assign(id);
        c.idKind = 1;
        h->flags |= kColdDirty;
    })
}

Tween Tween::SetId(int id) const {
    TWEEN_EDIT({
        c.intId = id;
        c.idKind = 2;
        h->flags |= kColdDirty;
    })
}

// Keeps only the object's id, so the tween does not keep its target alive. An id with generation 0
// clears the flag, undoing an earlier target.
Tween Tween::SetTarget(const Ref<Object>& target) const {
    TWEEN_EDIT({
        w->target = target.Id();
        if (w->target.generation != 0)
            h->flags |= kHasTarget;
        else
            h->flags &= ~kHasTarget;
    })
}

// If the handle does not resolve, the callback is never added and is destroyed with the parameter.
Tween Tween::OnStart(TweenCallback callback) const { TWEEN_EDIT({ s->AddCallback(index_, kOnStart, std::move(callback)); }) }
Tween Tween::OnUpdate(TweenCallback callback) const { TWEEN_EDIT({ s->AddCallback(index_, kOnUpdate, std::move(callback)); }) }
Tween Tween::OnStepComplete(TweenCallback callback) const {
    TWEEN_EDIT({ s->AddCallback(index_, kOnStepComplete, std::move(callback)); })
}
Tween Tween::OnComplete(TweenCallback callback) const {
    TWEEN_EDIT({ s->AddCallback(index_, kOnComplete, std::move(callback)); })
}
Tween Tween::OnKill(TweenCallback callback) const { TWEEN_EDIT({ s->AddCallback(index_, kOnKill, std::move(callback)); }) }

#undef TWEEN_EDIT

// Every control: find the service and the record, act while user code may run.
#define TWEEN_CONTROL(...)                                                \
    if (TweenCore* s = CurrentCore())                                    \
        if (s->ResolveControllable(*this) != kNone) {                     \
            [[maybe_unused]] HotRecord* h = &s->HotOf(index_);             \
            [[maybe_unused]] WarmRecord* w = &s->WarmOf(index_);           \
            TweenCore::CallScope call(*s);                                \
            s->Unlane(index_);                                            \
            __VA_ARGS__                                                   \
        }

// Sets kPlaying only if there is somewhere to go. Going backwards, a started tween at position 0
// with no completed loops is left alone, while one at 0.4 resumes. Going forward, only a complete
// tween is refused.
void Tween::Play() const {
    TWEEN_CONTROL({
        const bool atStart = w->completedLoops == 0 && h->position <= 0;
        const bool backwards = h->flags & kBackwards;
        if (backwards ? !(atStart && (h->flags & kStarted)) : !(h->flags & kComplete)) h->flags |= kPlaying;
    })
}

void Tween::Pause() const { TWEEN_CONTROL({ h->flags &= ~kPlaying; }) }

void Tween::PlayForward() const {
    TWEEN_CONTROL({
        h->flags &= ~kBackwards;
        if (!(h->flags & kComplete)) h->flags |= kPlaying;
    })
}

// kComplete is dropped because the tween is leaving its end; if it stayed, a later PlayForward
// would refuse to run. A tween that has not started does not gain kPlaying here, unlike in Play.
void Tween::PlayBackwards() const {
    TWEEN_CONTROL({
        h->flags |= kBackwards;
        h->flags &= ~kComplete;
        const bool atStart = w->completedLoops == 0 && h->position <= 0;
        if ((h->flags & kStarted) && !atStart) h->flags |= kPlaying;
    })
}

void Tween::Restart(bool includeDelay) const { TWEEN_CONTROL({ s->DoRestart(index_, includeDelay); }) }

void Tween::Complete() const { TWEEN_CONTROL({ s->DoComplete(index_); }) }

// Completion has to come first, since DoKill ends the record that DoComplete works on.
void Tween::Kill(bool complete) const {
    TWEEN_CONTROL({
        if (complete) s->DoComplete(index_);
        s->DoKill(index_, true);
    })
}

#undef TWEEN_CONTROL

// Resolve, unlike ResolveControllable, also accepts tweens nested in a sequence, so these can
// still be queried.
#define TWEEN_QUERY(fallback, ...)                                    \
    const TweenCore* s = CurrentCore();                              \
    if (!s || s->Resolve(*this) == kNone) return fallback;            \
    [[maybe_unused]] const HotRecord* h = &s->HotOf(index_);           \
    [[maybe_unused]] const WarmRecord* w = &s->WarmOf(index_);         \
    __VA_ARGS__

bool Tween::IsActive() const { TWEEN_QUERY(false, return true;) }
bool Tween::IsPlaying() const { TWEEN_QUERY(false, return (h->flags & kPlaying) != 0;) }
bool Tween::IsComplete() const { TWEEN_QUERY(false, return (h->flags & kComplete) != 0;) }
bool Tween::IsBackwards() const { TWEEN_QUERY(false, return (h->flags & kBackwards) != 0;) }

// Each completed loop adds one duration: two loops of 1.5 s and a position of 0.5 give 3.5.
float Tween::Elapsed(bool includeLoops) const {
    TWEEN_QUERY(0.0f, {
        const float position = static_cast<float>(s->PositionOf(index_));
        return includeLoops ? static_cast<float>(w->completedLoops) * h->duration + position : position;
    })
}

// A zero duration would divide by zero, so it answers 1 or 0 by completion. Endless tweens have no
// total and report progress within the current loop. With duration 2, 4 loops, 1 completed and
// position 1, the result is (1 * 2 + 1) / (2 * 4) = 0.375.
float Tween::ElapsedPercentage(bool includeLoops) const {
    TWEEN_QUERY(0.0f, {
        if (h->duration <= 0) return (h->flags & kComplete) ? 1.0f : 0.0f;
        const float position = static_cast<float>(s->PositionOf(index_));
        if (!includeLoops || w->loops < 0) return position / h->duration;
        return (static_cast<float>(w->completedLoops) * h->duration + position) /
               (h->duration * static_cast<float>(w->loops));
    })
}

// Endless is tested before multiplying because loops is -1 there, which would turn 2 s into -2.
float Tween::Duration(bool includeLoops) const {
    TWEEN_QUERY(0.0f, {
        if (!includeLoops) return h->duration;
        if (w->loops < 0) return std::numeric_limits<float>::infinity();
        return h->duration * static_cast<float>(w->loops);
    })
}

int Tween::CompletedLoops() const { TWEEN_QUERY(0, return w->completedLoops;) }
int Tween::Loops() const { TWEEN_QUERY(0, return w->loops;) }
Ease Tween::GetEase() const { TWEEN_QUERY(Ease::Unset, return h->ease;) }
UpdateType Tween::GetUpdateType() const { TWEEN_QUERY(UpdateType::Normal, return h->updateType;) }

#undef TWEEN_QUERY

// ---------------------------------------------------------------- sequences

#define SEQUENCE_EDIT(what, ...)                                                      \
    if (TweenCore* s = CurrentCore()) {                                              \
        const std::uint32_t i = s->ResolveControllable(*this);                       \
        if (s->CanAddTo(i, what)) {                                                   \
            [[maybe_unused]] HotRecord* h = &s->HotOf(i);                              \
            __VA_ARGS__                                                               \
        }                                                                             \
    }                                                                                 \
    return *this;

// The duration is the timeline's current end, so on a 3 s sequence the tween starts at 3.
Sequence Sequence::Append(Tween tween) const { SEQUENCE_EDIT("tween", { s->AddNested(index_, h->duration, tween, false); }) }
// After appending A (2 s) and then B, a joined tween starts at 2, alongside B.
Sequence Sequence::Join(Tween tween) const {
    SEQUENCE_EDIT("tween", { s->AddNested(index_, s->ColdOf(index_).lastItemStart, tween, false); })
}
Sequence Sequence::Insert(float time, Tween tween) const {
    SEQUENCE_EDIT("tween", { s->AddNested(index_, NonNegative(time), tween, false); })
}
Sequence Sequence::Prepend(Tween tween) const { SEQUENCE_EDIT("tween", { s->AddNested(index_, 0, tween, true); }) }
// An interval is not an item; it only moves the end. lastItemStart stays put, so a following Join
// still lines up with the last tween and not with the gap.
Sequence Sequence::AppendInterval(float seconds) const { SEQUENCE_EDIT("interval", { h->duration += NonNegative(seconds); }) }
// Items, lastItemStart and the duration must shift by the same amount, or a later Join or Append
// would land too early. A shift of 0.5 turns starts 0 and 2 into 0.5 and 2.5.
Sequence Sequence::PrependInterval(float seconds) const {
    SEQUENCE_EDIT("interval", {
        const float shift = NonNegative(seconds);
        ColdRecord& c = s->ColdOf(index_);
        for (SequenceItem& item : c.items) item.start += shift;
        c.lastItemStart += shift;
        h->duration += shift;
    })
}
Sequence Sequence::AppendCallback(TweenCallback callback) const {
    SEQUENCE_EDIT("callback", { s->AddCallbackItem(index_, h->duration, std::move(callback)); })
}
Sequence Sequence::InsertCallback(float time, TweenCallback callback) const {
    SEQUENCE_EDIT("callback", { s->AddCallbackItem(index_, NonNegative(time), std::move(callback)); })
}
// A callback takes up no time, so unlike Prepend this asks for no shift of the other items.
Sequence Sequence::PrependCallback(TweenCallback callback) const {
    SEQUENCE_EDIT("callback", { s->AddCallbackItem(index_, 0, std::move(callback)); })
}

#undef SEQUENCE_EDIT

}  // namespace Engine
