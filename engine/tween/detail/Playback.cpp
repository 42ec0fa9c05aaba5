/*
 * Moves tweens through time and turns their position into values for the setter. Step takes a
 * frame's delta through target check, delay and start; AdvanceBy works out the new loop and
 * position, MoveTo renders a value or plays the segments of a sequence, and Report fires the
 * callbacks last. User code called on the way can kill the very record being worked on, so methods
 * note its generation beforehand and stop once it has changed. Completing and restarting first
 * take the tween out of its lane, then use the same steps.
 */
#include "engine/tween/detail/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/quaternion_exponential.hpp>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenShapes.h"

namespace Engine::TweenDetail {

namespace {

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
    // A zero duration counts as already at the end, which also keeps the reciprocal below from
    // dividing by zero.
    if (duration <= 0) return 1;
    const float p = static_cast<float>(position);
    return p >= duration ? 1.0f : p * (1.0f / duration);
}

}  // namespace

bool TweenCore::TargetAlive(std::uint32_t index) const { return Object::Find(pool_.warm[index].target) != nullptr; }

void TweenCore::Step(std::uint32_t index, float delta) {
    Hot& h = pool_.hot[index];
    Warm& w = pool_.warm[index];
    if ((h.flags & kHasTarget) && !TargetAlive(index)) {
        // A destroyed target ends the tween without OnKill, hence the false.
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
        // Time beyond the delay goes into the first advance: with a delay of 0.5, 0.48 elapsed and
        // a delta of 0.05, the tween starts with 0.03 to play.
        delta = w.delayElapsed - w.delay;
        h.flags |= kDelayDone;
    }
    if (!(h.flags & kStarted) && !StartRecord(index)) return;
    AdvanceBy(index, delta);
}

// Reads the start value and resolves the end against it. False means the tween died on the way and
// the caller must not go on with the record. kStarted is set before the getter and OnStart run, so
// user code calling back in cannot start it twice.
bool TweenCore::StartRecord(std::uint32_t index) {
    Hot& h = pool_.hot[index];
    Warm& w = pool_.warm[index];
    Cold& c = pool_.cold[index];
    const std::uint32_t generation = w.generation;
    h.flags |= kStarted | kFreshLoop | kDelayDone;
    TweenValue current;
    if (h.flags & kHasGetter) {
        if ((h.flags & kHasTarget) && !TargetAlive(index)) {
            DoKill(index, false);
            return false;
        }
        Guarded(index, UserCode::Getter, [&] { current = c.getter(); });
        if (w.generation != generation) return false;
        c.getter.Reset();  // the start is read once
        // kGetterOwns has to go with the getter, since DoKill keeps that bit as a sign that the
        // slot needs teardown.
        h.flags &= ~(kHasGetter | kGetterOwns);
    }
    const bool relative = h.flags & kRelative;
    switch (h.kind) {
        case Kind::Value:
        case Kind::Jump:
            // A relative end is an offset until now: a start of 3 with an end of 2 becomes an end
            // of 5.
            if (relative)
                for (int l = 0; l < 4; ++l) w.end.v[l] += current.v[l];
            w.start = current;
            break;
        case Kind::Alpha:
            if (relative) w.end.v[3] += current.v[3];
            // Equal start and end in the colour lanes make Blend's change 0 there, so only lane 3
            // moves.
            for (int l = 0; l < 3; ++l) w.end.v[l] = current.v[l];
            w.start = current;
            break;
        case Kind::Quaternion: {
            const glm::quat from = glm::normalize(AsQuat(current));
            glm::vec3 euler(w.end.v[0], w.end.v[1], w.end.v[2]);
            // Relative rotation is added angle by angle in Euler form, before the sum becomes a
            // quaternion.
            if (relative) euler += Transform::QuatToEuler(from);
            w.start = FromQuat(from);
            w.end = FromQuat(Transform::EulerToQuat(euler));
            break;
        }
        case Kind::Shake:
            // The offsets are drawn once at the start, so Render only samples them and a restart
            // replays the same shake.
            BuildShakeOffsets(c.shakeOffsets, c.shape.amount, c.shape.vibrato, c.shape.randomness, c.shape.fadeOut,
                              runtime_.GetRandom());
            w.start = current;
            break;
        case Kind::Punch: w.start = current; break;
        case Kind::Sequence:
        case Kind::Call: break;
    }
    if (h.callbackMask & CallbackBit(kOnStart)) return Fire(index, kOnStart);
    return true;
}

// Turns a delta into a loop index and a position inside that loop. For finite tweens the index
// runs from 0 to loops - 1, and a completed one rests on the last index at position d; a negative
// loop count means endless. Loops crossed are counted apart from completion, because Report adds
// the final step itself.
void TweenCore::AdvanceBy(std::uint32_t index, float delta) {
    Hot& h = pool_.hot[index];
    Warm& w = pool_.warm[index];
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
                // With 3 loops and k at 0, two loops are crossed and completion supplies the third
                // step.
                crossed = w.loops - 1 - k;
                k = w.loops - 1;
            }
        } else if (p += delta; static_cast<float>(p) >= d) {
            // The end as the lanes see it: the position rounded to single precision.
            p = std::max(p, static_cast<double>(d));
            const double passed = std::floor(p / d);
            const double remaining = w.loops < 0 ? std::numeric_limits<double>::infinity() : w.loops - 1.0 - k;
            // With d 1, 3 loops, k 1 and p 2.5, passed is 2 but remaining is 1: one loop is
            // crossed and the tween completes at index 2, position 1. With p 1.5, passed equals
            // remaining, and play goes on at index 2, position 0.5.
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
            // Rounding up borrows enough whole loops to make the position non-negative: d 1, k 2
            // and p -0.25 give 1 passed loop, so k 1 and p 0.75. At exactly 0 nothing is borrowed,
            // and the tween counts as rewound only if k is 0 too.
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

void TweenCore::MoveTo(std::uint32_t index, std::int32_t loop, double position, bool quiet) {
    Hot& h = pool_.hot[index];
    Warm& w = pool_.warm[index];
    // The value of a single tween depends only on where it ends up, so it can render there
    // directly. A sequence has to travel through the stretch between the old and new positions.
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
    // A yoyo loop begins where the one before it ended; the other loop types need a SequenceJump
    // between loops.
    const bool restartLike = h.loopType != LoopType::Yoyo;
    if (loop > k0 || (loop == k0 && position >= p0)) {
        // Whole loops in between change nothing that the last two will not redo.
        const std::int32_t first = loop - k0 > 2 ? loop - 1 : k0;
        // The first stretch begins at the old position and the last ends at the new one; others
        // span the whole loop. With d 2, going from loop 0 at 1.5 to loop 1 at 0.5 plays 1.5 to 2,
        // then 0 to 0.5.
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
        // The mirror of the forward case: loops count down, and each stretch runs from p0 or d
        // towards 0 or the new position.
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

void TweenCore::Report(std::uint32_t index, std::uint32_t generation, int loopsCrossed, bool completed, bool quiet) {
    if (quiet) return;
    Hot& h = pool_.hot[index];
    Warm& w = pool_.warm[index];
    if (w.generation != generation) return;
    if ((h.callbackMask & CallbackBit(kOnUpdate)) && !Fire(index, kOnUpdate)) return;
    if (h.callbackMask & CallbackBit(kOnStepComplete)) {
        // Capped so that a huge delta on a very short loop cannot hold up the frame with
        // callbacks.
        const int steps = std::min(loopsCrossed + (completed ? 1 : 0), 1024);
        for (int s = 0; s < steps; ++s)
            if (!Fire(index, kOnStepComplete)) return;
    }
    if (!completed) return;
    if ((h.callbackMask & CallbackBit(kOnComplete)) && !Fire(index, kOnComplete)) return;
    // kComplete is tested again because an OnComplete callback may have restarted the tween, which
    // clears the flag and must spare it. Nested tweens are left to their sequence, whose DoKill
    // takes them along.
    if ((h.flags & kAutoKill) && (h.flags & kComplete) && !(h.flags & kNested)) DoKill(index, true);
}


// ---------------------------------------------------------------- values

float TweenCore::EasedProgress(std::uint32_t index, float t) {
    const Hot& h = pool_.hot[index];
    const Warm& w = pool_.warm[index];
    if (h.ease != Ease::Custom) return EvaluateEase(h.ease, t, w.easeParameters);
    const Cold& c = pool_.cold[index];
    t = std::clamp(t, 0.0f, 1.0f);
    if (c.useCurve) return c.curve.Evaluate(t);
    if (c.easeFunction) {
        // Starting from t means that an ease function that fails leaves linear progress for this
        // call. A curve, when set, takes precedence over the function.
        float e = t;
        Guarded(index, UserCode::Ease, [&] { e = c.easeFunction(t); });
        return e;
    }
    return t;
}

void TweenCore::Render(std::uint32_t index) {
    Hot& h = pool_.hot[index];
    Warm& w = pool_.warm[index];
    if (h.kind == Kind::Sequence || h.kind == Kind::Call) return;
    const float d = h.duration;
    float t = Progress(h.position, d);
    const std::int32_t k = w.completedLoops;
    // Mirrored before easing, so an odd yoyo loop retraces the same curve backwards: a quarter of
    // the way through it, the ease is evaluated at 0.75.
    if (h.loopType == LoopType::Yoyo && (k & 1)) t = 1 - t;
    // Each finished incremental loop shifts the value by one whole change: from 1 to 3 with a
    // linear ease, halfway through k = 2 gives 2 + 4 = 6.
    const std::int32_t increments = h.loopType == LoopType::Incremental ? k : 0;
    const float e = EasedProgress(index, t);
    TweenValue v;
    switch (h.kind) {
        case Kind::Value:
        case Kind::Alpha: Blend(w.start, w.end, e, increments, v); break;
        case Kind::Quaternion: {
            const glm::quat from = AsQuat(w.start), to = AsQuat(w.end);
            glm::quat q = e == 1 ? to : glm::slerp(from, to, e);
            // Raises the turn from start to end to a power, so halfway through the second loop
            // with a linear ease 1.5 such turns are applied, and each loop continues from the
            // last.
            if (increments > 0) q = from * glm::pow(glm::inverse(from) * to, static_cast<float>(increments) + e);
            v = FromQuat(glm::normalize(q));
            break;
        }
        case Kind::Punch: {
            const Cold& c = pool_.cold[index];
            const glm::vec3 offset = PunchOffset(c.shape.amount, e, c.shape.vibrato, c.shape.elasticity);
            v = w.start;
            for (int l = 0; l < 3; ++l) v.v[l] += offset[l];
            break;
        }
        case Kind::Shake: {
            const Cold& c = pool_.cold[index];
            const glm::vec3 offset = ShakeOffset(c.shakeOffsets, e);
            v = w.start;
            for (int l = 0; l < 3; ++l) v.v[l] += offset[l];
            break;
        }
        case Kind::Jump: {
            const Cold& c = pool_.cold[index];
            Blend(w.start, w.end, e, increments, v);
            v.v[1] += JumpHeight(e, c.shape.power, c.shape.jumps);
            break;
        }
        case Kind::Sequence:
        case Kind::Call: return;
    }
    Apply(index, v);
}

void TweenCore::Apply(std::uint32_t index, const TweenValue& value) {
    Hot& h = pool_.hot[index];
    // Checked again right before the setter, because an OnStart callback or ease function run
    // since Step's check may have destroyed the target.
    if ((h.flags & kHasTarget) && !TargetAlive(index)) {
        DoKill(index, false);
        return;
    }
    if (h.invoke) Guarded(index, UserCode::Setter, [&] { h.invoke(h.word, value); });
}

// ---------------------------------------------------------------- control

void TweenCore::DoComplete(std::uint32_t index) {
    Unlane(index);
    Hot& h = pool_.hot[index];
    Warm& w = pool_.warm[index];
    const std::uint32_t generation = w.generation;
    if (h.flags & kComplete) return;
    // Completing a tween that never ran still reads its getter and fires OnStart, since the end
    // value may depend on the start.
    if (!(h.flags & kStarted) && !StartRecord(index)) return;
    h.flags |= kDelayDone;
    const std::int32_t k0 = w.completedLoops;
    // An endless tween has no last loop, so it completes at the end of the current one.
    const std::int32_t last = w.loops < 0 ? k0 : w.loops - 1;
    MoveTo(index, last, h.duration, false);
    if (w.generation != generation) return;
    h.flags |= kComplete;
    h.flags &= ~kPlaying;
    Report(index, generation, std::max(0, last - k0), true, false);
}

void TweenCore::DoRestart(std::uint32_t index, bool includeDelay) {
    Unlane(index);
    Hot& h = pool_.hot[index];
    Warm& w = pool_.warm[index];
    const std::uint32_t generation = w.generation;
    // kStarted stays set, so the start and end values are kept and neither the getter nor OnStart
    // runs again. For a sequence, SequenceJump does the resetting, as Render ignores that kind.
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

void TweenCore::DoKill(std::uint32_t index, bool callbacks) {
    Hot& h = pool_.hot[index];
    Warm& w = pool_.warm[index];
    // kKilling goes up before any callback, so an OnKill that kills its own tween, directly or by
    // id, returns without a second teardown.
    if (!(h.flags & kAlive) || (h.flags & kKilling)) return;
    h.flags |= kKilling;
    if (w.lane != kNoLane) {
        // Its position and setter state no longer matter.
        lanes_[w.lane].Drop(w.laneEntry);
        w.lane = kNoLane;
    }
    if (h.kind == Kind::Sequence) {
        const std::vector<SequenceItem>& items = pool_.cold[index].items;
        for (std::size_t n = 0; n < items.size(); ++n) {
            const SequenceItem item = items[n];
            // The generation test skips a child that died earlier, whose slot may by now belong to
            // another tween.
            if (item.index != kNone && pool_.warm[item.index].generation == item.generation) DoKill(item.index, callbacks);
        }
    }
    if (callbacks && (h.callbackMask & CallbackBit(kOnKill))) Fire(index, kOnKill);
    h.flags &= kGetterOwns | kColdDirty;
    // The new generation is what running methods notice after a user call; 0 is skipped when the
    // counter wraps.
    if (++w.generation == 0) w.generation = 1;
    --alive_;
    // At depth 1 with a kill-all running we are in the pass of an outermost KillAll (user
    // code that calls back in adds depth), and no slot is handed out before it ends. A
    // slot with nothing to tear down then goes back right away: queueing it would walk
    // every record a second time, from memory once the pool outgrows the cache.
    if (h.flags == 0 && reentry_.depth == 1 && reentry_.sweeps > 0) {
        pool_.ReleaseSlot(index);
        return;
    }
    pending_.push_back(index);
    // At a greater depth, callers further up may still hold references to this record, so its slot
    // waits in the queue.
    if (reentry_.depth == 0) FlushPending();
}


}  // namespace Engine::TweenDetail
