#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationRig.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorParameters.h"
#include "engine/anim/ClipEventSender.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {

class TypeBuilder;

// Runs an AnimatorController on its scene object: every frame (in game time, so a time
// scale of 0 freezes it) it moves the playing state on, takes at most one transition
// whose conditions hold (transitions from "any state" first, then the state's own, each
// in file order), cross-fades linearly over the transition's duration and writes the
// local transforms the clips animate. Clip events of the state being played (the one
// faded into, during a fade) call members of this object's components by name.
// The clips' paths are resolved each time the animator is enabled, and the values the
// bound transforms have then are what a state without a key for them shows. Parameters
// and the playing state survive disabling.
class Animator : public Component {
public:
    Ref<AnimatorController> controller;
    float speed = 1;  // multiplies every state's speed and the fades

    static void Describe(TypeBuilder& type);

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name);
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name);
    bool IsTriggerSet(std::string_view name);

    // The state the animator is in, or fading into; empty without a controller.
    const std::string& CurrentStateName();
    // Normalised time of that state: 0 at its start, 1 at the end of its first pass,
    // 2.5 halfway through its third.
    double NormalizedTime();
    bool IsInTransition() const { return fading_; }

    // Jumps to the state now, without a fade. An unknown name writes an error line.
    void Play(std::string_view state, float normalizedTime = 0);
    // Fades from the pose shown now into the state, starting it at its beginning.
    void CrossFade(std::string_view state, float duration);

    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }

protected:
    void OnEnabled() override;
    void OnUpdate() override;

private:
    struct Layer {
        int state = -1;
        ClipPlayback playback;
    };

    // Sets up parameters and the default state for the current controller (again when
    // it was replaced). False without a controller.
    bool EnsureReady();
    AnimatorParameters* Parameters();
    std::string Label() const;
    void Bind();
    void Start(Layer& layer, int state, double normalizedTime) const;
    void Begin(int state, float duration);
    void Advance(float delta);
    void BuildRoutes();
    bool TakeTransition();
    bool ExitTimeReached(const AnimatorTransition& transition, const Layer& layer) const;
    void ComputePose(Pose& out);
    int StateOrReport(std::string_view name);

    AnimationRig rig_;
    AnimatorParameters parameters_;
    ClipEventSender events_;
    ObjectId readyFor_{};  // the controller the state below belongs to
    ObjectId boundFor_{};  // the controller whose clips the rig has bound
    std::vector<std::pair<int, int>> routes_;  // per transition: source (-1 any) and target state
    Layer current_, next_;
    bool fading_ = false;
    bool fromFrozen_ = false;  // fading out of a pose captured when a fade was interrupted
    float fadeElapsed_ = 0, fadeDuration_ = 0;
    Pose pose_, other_, frozen_;
    std::vector<FiredEvent> fired_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace Engine
