#include "velkin/Animations/DAnimation.h"

#include <algorithm>
#include <span>

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/Animations/TweenSettings.h"
#include "velkin/Utilities/HealthSugar.h"
#include "velkin/Utilities/DMath.h"

namespace Velkin::Animations {

using Utilities::DMath;

void DAnimation::Describe(Engine::TypeBuilder& type) {
    type.Field("_to", &DAnimation::_to)
        .Field("to", &DAnimation::to)
        .Field("_duration", &DAnimation::_duration)
        .Field("duration", &DAnimation::duration)
        .Field("_durationData", &DAnimation::_durationData)
        .Field("_startDelay", &DAnimation::_startDelay)
        .Field("startDelay", &DAnimation::startDelay)
        .Field("_delayBetweenYoyo", &DAnimation::_delayBetweenYoyo)
        .Field("delayBetweenYoyo", &DAnimation::delayBetweenYoyo)
        .Field("_delayBetweenCycles", &DAnimation::_delayBetweenCycles)
        .Field("delayBetweenCycles", &DAnimation::delayBetweenCycles)
        .Field("_loops", &DAnimation::_loops)
        .Field("_isRelative", &DAnimation::_isRelative)
        .Field("_destroyOnFinish", &DAnimation::_destroyOnFinish)
        .Field("_ease", &DAnimation::_ease)
        .Field("_playMode", &DAnimation::_playMode)
        .Field("_onComplete", &DAnimation::_onComplete)
        .Field("curve", &DAnimation::curve)
        .Field("isRandomnessSupported", &DAnimation::isRandomnessSupported)
        .Field("isAdvancedInfoVisible", &DAnimation::isAdvancedInfoVisible)
        .Field("isOnCompleteVisible", &DAnimation::isOnCompleteVisible)
        .Field("isDurationDataMode", &DAnimation::isDurationDataMode)
        .Field("isIncremental", &DAnimation::isIncremental)
        .Field("_target", &DAnimation::_target);
}

// ---------------------------------------------------------------- lifecycle

void DAnimation::OnCreated() {
    // A chained animation only ever starts from its parent's finish.
    for (const auto& chained : _onComplete)
        if (DAnimation* animation = chained.Get()) animation->_playMode = AnimationPlayMode::PlayByScript;
}

void DAnimation::OnStart() {
    if (_playMode == AnimationPlayMode::PlayOnStart) Play();
}

void DAnimation::OnBecameVisible() {
    if (!HasTween() && _playMode == AnimationPlayMode::PlayOnVisible) Play();
}

// ---------------------------------------------------------------- derived values

glm::vec2 DAnimation::Duration() const {
    // In data mode the data object is required and both duration fields are ignored.
    if (isDurationDataMode) {
        const DurationData* data = _durationData.Get();
        if (!data) throw Engine::Error("No duration data provided!");
        return data->Value();
    }
    return Pair(isRandomnessSupported, _duration, duration);
}

bool DAnimation::HasStartDelay() const {
    const glm::vec2 d = StartDelay();
    // Compares the squared length, so a pair shorter than 0.00001 counts as no delay. A fixed
    // delay of 0.5 becomes (0.5, 0.5), whose squares add up to 0.5.
    return d.x * d.x + d.y * d.y >= 1e-10f;
}

float DAnimation::CalculatedDuration() {
    // A negative value means not drawn yet. The draw is kept until the next build, so later calls
    // get the same number.
    if (_calculatedDuration < 0) _calculatedDuration = DMath::RandomFloat(Duration());
    return _calculatedDuration;
}

float DAnimation::CalculatedTo() {
    if (_calculatedTo < 0) _calculatedTo = DMath::RandomFloat(To());
    return _calculatedTo;
}

Engine::Transform& DAnimation::Target() {
    // An empty target is filled with the component's own transform on first use.
    if (_target.IsEmpty()) _target = Engine::Ref<Engine::Transform>(&GetTransform());
    return *_target;
}

float DAnimation::ChainDuration() {
    float longest = 0;
    bool any = false;
    for (const auto& chained : _onComplete)
        if (DAnimation* animation = chained.Get()) {
            // Chained animations restart together, so only the longest branch counts: 1 second
            // with branches of 0.5 and 2 gives 3. Delays and loops are left out, and a chain must
            // not lead back to itself or the recursion would not end.
            longest = any ? std::max(longest, animation->ChainDuration()) : animation->ChainDuration();
            any = true;
        }
    return CalculatedDuration() + (any ? longest : 0);
}

// Looks only at the animations chained directly to this one and returns the one with the shortest
// duration, or this animation if there are none.
DAnimation* DAnimation::LastTweenInChain() {
    DAnimation* shortest = nullptr;
    float shortestDuration = 0;
    for (const auto& chained : _onComplete)
        if (DAnimation* animation = chained.Get()) {
            const float d = animation->CalculatedDuration();
            if (!shortest || d < shortestDuration) {  // strict: the earlier of equals wins
                shortest = animation;
                shortestDuration = d;
            }
        }
    return shortest ? shortest : this;
}

// ---------------------------------------------------------------- building

void DAnimation::InitAnimation() {
    if (!_isCustomDuration) _calculatedDuration = -1;
    _currentTween = CreateTween();
    if (_isRelative) _currentTween.SetRelative(true);
    // A finished tween stays alive so that Restart and the loop routine can replay it.
    _currentTween.SetAutoKill(false);
    if (_ease == Engine::Ease::Custom)
        _currentTween.SetEase(std::span<const Engine::Keyframe>(curve.keys));
    else
        _currentTween.SetEase(_ease);
    if (_destroyOnFinish && _loops == 1) DestroySelfAfterDelay();
    if (isIncremental) {
        Engine::Log::Detail("True");
        _currentTween.SetLoops(-1, Engine::LoopType::Incremental);
    }
}

// ---------------------------------------------------------------- playing

DAnimation* DAnimation::Play() { return StartPlay(Finish::Resume); }
DAnimation* DAnimation::Restart() { return StartPlay(Finish::Restart); }

DAnimation* DAnimation::StartPlay(Finish finish) {
    // The new token makes a play still waiting out its start delay give up when it wakes.
    _basePlayAndReplayCoroutine = StartRoutine(BasePlayAndReplay(finish, ++_playToken));
    return this;
}

Engine::Routine DAnimation::BasePlayAndReplay(Finish finish, std::uint32_t token) {
    const bool first = _plays == 0;
    if (first) OnBeforeFirstPlayAndInit();
    OnBeforePlayAndInit();
    // Nothing is counted for an inactive target, so the next play is still the first, with its
    // delay and hooks.
    if (!Target().GetSceneObject().ActiveSelf()) co_return;
    if (first && HasStartDelay()) {
        co_await Engine::WaitSeconds{DMath::RandomFloat(StartDelay())};
        if (token != _playToken) co_return;
    }

    if (!HasTween() || _isRelative) InitAnimation();
    // Attached on the first play only, or replays of the same tween would fire them several times
    // over. Looped runs signal their finish from PlayLooped.
    if (_plays == 0 && _loops == 1) {
        // Kept on this tween: they fire each time it runs to its end.
        const Engine::Ref<DAnimation> self(this);
        _currentTween.OnComplete([self] {
            if (DAnimation* a = self.Get()) a->RestartChainedIfHave();
        });
        _currentTween.OnComplete([self] {
            if (DAnimation* a = self.Get()) a->InvokeCompletion();
        });
    }
    // Counted only now, because the steps above test for zero plays.
    ++_plays;

    if (IsLooped()) {
        // The raised token also ends a loop routine left from an earlier play, so two never drive
        // the same tween.
        _loopCoroutine = StartRoutine(PlayLooped(++_loopToken));
    } else if (finish == Finish::Resume) {
        _currentTween.Play();
    } else {
        _currentTween.Restart();
    }
}

Engine::Routine DAnimation::PlayLooped(std::uint32_t token) {
    _animationLoops = 0;
    while (_loops == -1 || _animationLoops < _loops) {
        _currentTween.Restart();
        co_await Engine::WaitSeconds{CalculatedDuration()};
        if (token != _loopToken) co_return;
        co_await Engine::WaitSeconds{DMath::RandomFloat(DelayBetweenYoyo())};
        if (token != _loopToken) co_return;
        _currentTween.PlayBackwards();
        co_await Engine::WaitSeconds{CalculatedDuration()};
        if (token != _loopToken) co_return;
        // Both halves are counted at once: with 4 loops the run ends after two cycles at exactly
        // 4, while 3 also takes two cycles but ends at 4 and so skips the finish below.
        _animationLoops += 2;
        if (_animationLoops == _loops && _destroyOnFinish) {
            RestartChainedIfHave();
            InvokeCompletion();
            DestroySelfAfterDelay();
        }
        co_await Engine::WaitSeconds{DMath::RandomFloat(DelayBetweenCycles())};
        if (token != _loopToken) co_return;
    }
}

DAnimation* DAnimation::Stop() {
    if (!HasTween()) return nullptr;
    // Read from the fields directly, like the other ranges, by the randomness flag.
    if (DMath::RandomFloat(DelayBetweenCycles()) > 0)
        ++_loopToken;  // the loop ends; the tween runs on to the end of its current half
    else
        _currentTween.Pause();  // a running loop routine picks it up again at its next cycle
    return this;
}

DAnimation* DAnimation::ReInit(bool killPrevious) {
    // Clearing the count makes the next play a first one again, with its delay, hooks and finish
    // callbacks. Without killPrevious the old tween is let go but not stopped.
    _plays = 0;
    OnReset();
    if (killPrevious && HasTween()) _currentTween.Kill(false);
    InitAnimation();
    return this;
}

DAnimation* DAnimation::SetTarget(Engine::Transform* newTarget) {
    _target = Engine::Ref<Engine::Transform>(newTarget);
    // Nothing here rebuilds the tween; the hook lets a subclass react to the new target.
    OnSetTarget();
    return this;
}

DAnimation* DAnimation::SetUpdateType(Engine::UpdateType type) {
    // There must be a tween to change, so this can be called only once one has been built.
    if (!HasTween()) throw Engine::Error("Cant set update type for tween if CurrentTween = null");
    _currentTween.SetUpdateType(type);
    return this;
}

DAnimation* DAnimation::SetDuration(float d) {
    // The flag keeps the value through later builds, which would otherwise draw again.
    _isCustomDuration = true;
    _calculatedDuration = d;
    return this;
}

// The base ignores the point; a subclass may override this, and returning the animation keeps call
// chains working.
DAnimation* DAnimation::SetEndPoint(const glm::vec3&) { return this; }

// ---------------------------------------------------------------- finishing

void DAnimation::RestartChainedIfHave() {
    // Copied: a chained animation's restart may run code that edits this list.
    const std::vector<Engine::Ref<DAnimation>> chain = _onComplete;
    for (const auto& chained : chain)
        if (DAnimation* animation = chained.Get()) animation->Restart();
}

void DAnimation::DestroySelfAfterDelay() {
    const TweenSettings* settings = TweenSettings::Instance();
    // Without a settings object the default delay applies.
    const float killDelay = settings ? settings->killDelay : TweenSettings::kDefaultKillDelay;
    // Through HealthSugar: an object with hit points dies through them (its death events and
    // effects), anything else is simply removed.
    Utilities::HealthSugar::KillSelf(&Target().GetSceneObject(), CalculatedDuration() + killDelay, false);
}

}  // namespace Velkin::Animations
