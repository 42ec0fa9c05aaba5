#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/EaseCurve.h"
#include "engine/tween/TweenOptions.h"
#include "engine/tween/TweenValue.h"

namespace Engine {

class TweenService;
namespace TweenDetail {
class TweenCore;
}

// A handle to a pooled tween: slot index plus the generation the slot had when the tween
// was made. Once the tween is killed (or its slot is reused) the handle no longer
// matches and every call on it does nothing and answers "inactive". A default handle
// names no tween. Calls reach the tween service of the current runtime.
//
// Setters return the handle so settings can be chained; apply them before the tween
// starts (the start value is read on its first update after the delay) and, for a
// tween put in a sequence, before it is added.
class Tween {
public:
    Tween() = default;

    // --- settings
    Tween SetEase(Ease ease) const;
    Tween SetEase(Ease ease, float overshoot, float period = kDefaultFlashFade) const;
    Tween SetEase(EaseFunction curve) const;
    Tween SetEase(const EaseCurve& curve) const;
    Tween SetEase(std::span<const Keyframe> keys) const;
    Tween SetDelay(float seconds) const;  // negative and NaN mean 0
    // count 1 and 0: once; -1 (any negative): endlessly.
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    Tween SetRelative(bool relative = true) const;
    Tween SetAutoKill(bool autoKill) const;
    Tween SetUpdateType(UpdateType type) const;
    Tween SetUnscaledTime(bool unscaled = true) const;
    Tween SetId(std::string_view id) const;
    Tween SetId(int id) const;
    // The tween is killed quietly on its next update once `target` is destroyed.
    Tween SetTarget(const Ref<Object>& target) const;

    // --- callbacks: any number of each, called in the order added
    Tween OnStart(TweenCallback callback) const;         // first update after the delay
    Tween OnUpdate(TweenCallback callback) const;        // every update that moved it
    Tween OnStepComplete(TweenCallback callback) const;  // each loop's end
    Tween OnComplete(TweenCallback callback) const;      // reached its end going forward
    Tween OnKill(TweenCallback callback) const;          // about to be removed

    // --- control
    void Play() const;  // resumes in the current direction; a finished tween stays finished
    void Pause() const;
    void PlayForward() const;
    void PlayBackwards() const;
    void Restart(bool includeDelay = true) const;
    void Complete() const;
    void Kill(bool complete = false) const;

    // --- queries (an inactive handle answers false and 0)
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsBackwards() const;
    float Elapsed(bool includeLoops = true) const;
    float ElapsedPercentage(bool includeLoops = true) const;
    float Duration(bool includeLoops = true) const;  // endless loops: infinity
    int CompletedLoops() const;
    int Loops() const;
    Ease GetEase() const;
    UpdateType GetUpdateType() const;

    std::uint32_t Index() const { return index_; }
    std::uint32_t Generation() const { return generation_; }
    bool operator==(const Tween&) const = default;

protected:
    friend class TweenService;
    friend class TweenDetail::TweenCore;
    Tween(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}
    // The current runtime's tween records, or null when it has no tween service.
    static TweenDetail::TweenCore* CurrentCore();

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0 never names a tween
};

// A tween made of tweens, intervals and callbacks placed on one timeline. It loops,
// eases (Linear by default), pauses and calls back like any tween. A tween put in it
// belongs to it: the sequence drives, completes and kills it, and calls on the nested
// handle other than queries do nothing. Build it before it starts; additions to a
// started sequence are refused with an error-log line.
class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence Append(Tween tween) const;               // at the current end
    Sequence Join(Tween tween) const;                 // with the last appended, joined or inserted one
    Sequence Insert(float time, Tween tween) const;   // at `time` seconds
    Sequence Prepend(Tween tween) const;              // at 0, moving everything else back by its length
    Sequence AppendInterval(float seconds) const;
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(TweenCallback callback) const;
    Sequence InsertCallback(float time, TweenCallback callback) const;
    Sequence PrependCallback(TweenCallback callback) const;  // at 0

private:
    friend class TweenService;
    friend class TweenDetail::TweenCore;
    Sequence(std::uint32_t index, std::uint32_t generation) : Tween(index, generation) {}
};

}  // namespace Engine
