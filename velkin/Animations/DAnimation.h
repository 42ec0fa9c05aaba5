#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/tween/Ease.h"
#include "engine/tween/EaseNames.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenOptions.h"
#include "velkin/Animations/AnimationPlayMode.h"
#include "velkin/Animations/DurationData.h"
#include "velkin/Common/Event.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Animations {

// Base of the tween-driven animation components. A subclass builds one tween on its
// target (CreateTween); this class decides when it is built and rebuilt, how long it lasts
// and where it goes (fixed values or draws from ranges), when it starts by itself, the
// first-play delay, the hand-driven back-and-forth looping with pauses, and what finishing
// means: chained animations restart, Completed is raised, the object may be removed.
//
// Looping does not use the tween's own loops: a routine restarts the tween, waits its
// duration, plays it backwards, waits again. `_loops` counts halves of such cycles; 1
// plays once, -1 loops forever. Only a single play (loops 1) or a looped run that ends
// exactly on its count with `_destroyOnFinish` counts as finishing.
class DAnimation : public Utilities::SmartScript {
public:
    // --- editor fields (a range is (min, max); the range twin is used in randomness mode)
    glm::vec2 _to{1, 1};
    float to = 1;
    glm::vec2 _duration{0.5f, 0.5f};
    float duration = 0.5f;
    Engine::Ref<DurationData> _durationData;
    glm::vec2 _startDelay{0, 0};
    float startDelay = 0;
    glm::vec2 _delayBetweenYoyo{0, 0};
    float delayBetweenYoyo = 0;
    glm::vec2 _delayBetweenCycles{0, 0};
    float delayBetweenCycles = 0;
    int _loops = 1;
    bool _isRelative = false;  // rebuilt on every play, ending relative to where it starts
    bool _destroyOnFinish = false;
    Engine::Ease _ease = Engine::Ease::InOutSine;
    AnimationPlayMode _playMode = AnimationPlayMode::PlayOnStart;
    std::vector<Engine::Ref<DAnimation>> _onComplete;
    Engine::AnimationCurve curve;  // eases the tween when `_ease` is Custom
    bool isRandomnessSupported = false;
    bool isAdvancedInfoVisible = false;  // editor display only
    bool isOnCompleteVisible = false;    // editor display only
    bool isDurationDataMode = false;
    bool isIncremental = false;  // the tween loops by itself forever, each loop going on from the last
    Engine::Ref<Engine::Transform> _target;  // empty: the component's own transform

    Common::Event<> Completed;

    // --- public operations; all but Stop hand back the animation for chaining
    DAnimation* Play();
    DAnimation* Restart();
    // Null when no tween was built yet.
    DAnimation* Stop();
    DAnimation* ReInit(bool killPrevious);
    DAnimation* SetTarget(Engine::Transform* newTarget);
    DAnimation* SetUpdateType(Engine::UpdateType type);
    DAnimation* SetDuration(float d);
    virtual DAnimation* SetEndPoint(const glm::vec3& endPoint);

    // --- queries
    Engine::Ease Ease() const { return _ease; }
    bool IsPlaying() const { return HasTween() && _currentTween.IsPlaying(); }
    bool IsLooped() const { return _loops > 1 || _loops == -1; }
    bool HasStartDelay() const;
    Engine::Tween CurrentTween() const { return _currentTween; }
    float ChainDuration();
    DAnimation* LastTweenInChain();
    float CalculatedDuration();
    void SetCalculatedDuration(float value) { _calculatedDuration = value; }
    int Plays() const { return _plays; }

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnBecameVisible() override;

    virtual Engine::Tween CreateTween() = 0;
    virtual void OnReset() {}
    virtual void OnBeforePlayAndInit() {}
    virtual void OnBeforeFirstPlayAndInit() {}
    virtual void OnSetTarget() {}

    // Builds (or rebuilds) the tween and applies the shared settings to it.
    void InitAnimation();
    float CalculatedTo();
    void SetCalculatedTo(float value) { _calculatedTo = value; }
    Engine::Transform& Target();
    void SetTargetField(Engine::Transform* value) { _target = Engine::Ref<Engine::Transform>(value); }

private:
    enum class Finish { Resume, Restart };

    // "Built" means a tween was made at some point; a handle whose tween was killed
    // elsewhere still counts, so such an animation stays as it is instead of rebuilding.
    bool HasTween() const { return _currentTween != Engine::Tween{}; }
    static glm::vec2 Pair(bool randomness, const glm::vec2& range, float value) {
        return randomness ? range : glm::vec2(value, value);
    }
    glm::vec2 To() const { return Pair(isRandomnessSupported, _to, to); }
    glm::vec2 Duration() const;
    glm::vec2 StartDelay() const { return Pair(isRandomnessSupported, _startDelay, startDelay); }
    glm::vec2 DelayBetweenYoyo() const { return Pair(isRandomnessSupported, _delayBetweenYoyo, delayBetweenYoyo); }
    glm::vec2 DelayBetweenCycles() const { return Pair(isRandomnessSupported, _delayBetweenCycles, delayBetweenCycles); }

    DAnimation* StartPlay(Finish finish);
    Engine::Routine BasePlayAndReplay(Finish finish, std::uint32_t token);
    Engine::Routine PlayLooped(std::uint32_t token);
    void RestartChainedIfHave();
    void InvokeCompletion() { Completed.Invoke(); }
    void DestroySelfAfterDelay();

    Engine::Tween _currentTween;
    float _calculatedDuration = -1;
    bool _isCustomDuration = false;
    float _calculatedTo = -1;
    // A newer play or loop routine (or Stop) retires the previous one by bumping its token;
    // a retired routine ends at its next wake-up without touching anything. Stopping it
    // through the scheduler instead could happen from inside another routine (a loop
    // restarting its chain), while the scheduler walks its list.
    Engine::RoutineHandle _loopCoroutine;
    Engine::RoutineHandle _basePlayAndReplayCoroutine;
    std::uint32_t _playToken = 0;
    std::uint32_t _loopToken = 0;
    int _animationLoops = 0;
    int _plays = 0;
};

}  // namespace Velkin::Animations
