/*
 * Plays a controller's states on an object: each update advances playback, may take a transition,
 * builds a pose, writes it to the transforms and finally sends clip events. current_ is the
 * playing state, and during a fade next_ is the one being faded into. If a fade is interrupted,
 * the captured frozen_ pose stands in for current_ as the source. Public calls pass through
 * EnsureReady before touching the controller, so parameters and states can be set before the first
 * update.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {
namespace {

constexpr int kAnySource = -1;
// Kept apart from -1, which marks both an any-state source and a layer without a state, so a
// misspelt source name matches neither.
constexpr int kUnknownState = -2;

// CurrentStateName returns a reference, so its empty answer needs an object that outlives the
// call.
const std::string kNoState;

}  // namespace

void Animator::Describe(TypeBuilder& type) {
    type.Field("controller", &Animator::controller).Field("speed", &Animator::speed);
}

std::string Animator::Label() const { return "Animator on '" + GetSceneObject().Name() + "'"; }

// The set-up runs when the controller's id differs from the one last prepared, and then discards
// parameters, fade and playing state. Taking the controller away and putting the same one back
// therefore resumes where it was.
bool Animator::EnsureReady() {
    const AnimatorController* c = controller.Get();
    if (!c) return false;
    if (readyFor_ == c->Id()) return true;
    readyFor_ = c->Id();
    parameters_.Reset(*c, Label());
    BuildRoutes();
    fading_ = fromFrozen_ = false;
    Start(current_, c->DefaultState(), 0);
    next_ = Layer{};
    return true;
}

AnimatorParameters* Animator::Parameters() {
    if (EnsureReady()) return &parameters_;
    // StateOrReport uses the same entry, so a missing controller is logged once per animator,
    // whichever call meets it first.
    if (reported_.insert("").second) Log::Error(Label() + " has no controller; its parameters are not set.");
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    if (auto* p = Parameters()) p->SetTrigger(name);
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = Parameters()) p->ResetTrigger(name);
}
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = Parameters()) p->SetBool(name, value);
}
bool Animator::GetBool(std::string_view name) {
    auto* p = Parameters();
    return p && p->GetBool(name);
}
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = Parameters()) p->SetFloat(name, value);
}
float Animator::GetFloat(std::string_view name) {
    auto* p = Parameters();
    return p ? p->GetFloat(name) : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* p = Parameters()) p->SetInteger(name, value);
}
int Animator::GetInteger(std::string_view name) {
    auto* p = Parameters();
    return p ? p->GetInteger(name) : 0;
}
bool Animator::IsTriggerSet(std::string_view name) {
    auto* p = Parameters();
    return p && p->IsTriggerSet(name);
}

const std::string& Animator::CurrentStateName() {
    if (!EnsureReady()) return kNoState;
    const int state = fading_ ? next_.state : current_.state;
    return state < 0 ? kNoState : controller->States()[static_cast<std::size_t>(state)].name;
}

double Animator::NormalizedTime() {
    if (!EnsureReady()) return 0;
    return (fading_ ? next_ : current_).playback.NormalizedTime();
}

// Gives a state index, or -1 after a failure. Each unknown name is logged just once, so calling
// Play every frame does not flood the log.
int Animator::StateOrReport(std::string_view name) {
    if (!EnsureReady()) {
        if (reported_.insert("").second) Log::Error(Label() + " has no controller; it cannot play '" + std::string(name) + "'.");
        return -1;
    }
    const int state = controller->FindState(name);
    if (state < 0 && reported_.insert(std::string(name)).second)
        Log::Error(Label() + ": there is no state '" + std::string(name) + "'.");
    return state;
}

// Ending the fade is enough to drop next_: it is not read again until Begin has restarted it.
void Animator::Play(std::string_view name, float normalizedTime) {
    const int state = StateOrReport(name);
    if (state < 0) return;
    fading_ = fromFrozen_ = false;
    Start(current_, state, normalizedTime);
}

void Animator::CrossFade(std::string_view name, float duration) {
    const int state = StateOrReport(name);
    if (state >= 0) Begin(state, duration);
}

// A negative state leaves the layer without a clip, and ComputePose then shows the rest values.
void Animator::Start(Layer& layer, int state, double normalizedTime) const {
    layer.state = state;
    if (state < 0) {
        layer.playback = ClipPlayback{};
        return;
    }
    const AnimatorState& s = controller->States()[static_cast<std::size_t>(state)];
    layer.playback.Start(s.clip, s.Loops(), s.speed, normalizedTime);
}

void Animator::Begin(int state, float duration) {
    if (duration <= 0) {
        fading_ = fromFrozen_ = false;
        Start(current_, state, 0);
        return;
    }
    if (fading_) {
        // Interrupting a fade: fade on from exactly what is shown now.
        ComputePose(pose_);
        // The capture must come before next_ is restarted and fadeElapsed_ cleared below, because
        // ComputePose reads both. From here on current_ no longer advances or shows.
        frozen_ = pose_;
        fromFrozen_ = true;
    }
    Start(next_, state, 0);
    fading_ = true;
    fadeElapsed_ = 0;
    fadeDuration_ = duration;
}

// Needs a controller, so callers run EnsureReady first. Binding all clips up front reads the rest
// values before any of these clips has moved a transform.
void Animator::Bind() {
    rig_.Reset(GetTransform(), Label());
    boundFor_ = controller->Id();
    for (const auto& state : controller->States())
        if (const AnimationClip* clip = state.clip.Get()) rig_.Bind(*clip);
}

void Animator::OnEnabled() {
    if (EnsureReady()) Bind();
}

// For a state that does not loop, or an exit time of 1 or more, the total time counts: an exit
// time of 2 leaves a loop after two full passes.
bool Animator::ExitTimeReached(const AnimatorTransition& t, const Layer& layer) const {
    const double now = layer.playback.NormalizedTime();
    if (!layer.playback.Loops() || t.exitTime >= 1) return now >= t.exitTime;
    // A looping state leaves at the exit time of whichever pass it is in, the moment
    // it passes it.
    const double before = layer.playback.PreviousNormalizedTime();
    // This is the latest exit point at or before now, and it counts only if this step crossed it.
    // With exit time 0.75, a step from 2.7 to 2.8 gives 2.75 and leaves; the next one, from 2.8 to
    // 2.9, gives 2.75 again and does not. Before the first exit point the value is negative. The
    // test for 0 lets an exit time of 0 count in the first step, which has nothing before it.
    const double threshold = std::floor(now - t.exitTime) + t.exitTime;
    return threshold >= 0 && (threshold > before || (before == 0 && threshold == 0)) && threshold <= now;
}

// Looks the state names up once so that TakeTransition compares plain indices each frame. routes_
// stays parallel to the controller's transitions, so an unknown name still gets an entry.
void Animator::BuildRoutes() {
    const AnimatorController& c = *controller;
    routes_.clear();
    for (const auto& t : c.Transitions()) {
        const int from = t.FromAnyState() ? kAnySource : c.FindState(t.from);
        const int to = c.FindState(t.to);
        routes_.emplace_back(from < 0 && !t.FromAnyState() ? kUnknownState : from, to < 0 ? kUnknownState : to);
    }
}

// The first transition that passes every test wins. Triggers are consumed only for that one, so a
// transition turned down by its exit time or another condition leaves them set for a later frame.
bool Animator::TakeTransition() {
    const AnimatorController& c = *controller;
    // A controller built in code may have grown since the animator took it up.
    if (routes_.size() != c.Transitions().size()) BuildRoutes();
    // During a fade the state being faded into decides, so its own transitions can interrupt the
    // fade.
    const Layer& active = fading_ ? next_ : current_;
    const auto& transitions = c.Transitions();
    for (int pass = 0; pass < 2; ++pass) {
        const bool anyState = pass == 0;
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            const auto [from, to] = routes_[i];
            if (to == kUnknownState) continue;
            if (anyState ? from != kAnySource : from != active.state) continue;
            const AnimatorTransition& t = transitions[i];
            if (anyState && to == active.state && !t.canTransitionToSelf) continue;
            if (t.HasExitTime() && !ExitTimeReached(t, active)) continue;
            if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                             [&](const AnimatorCondition& k) { return parameters_.Holds(k); }))
                continue;
            parameters_.ConsumeTriggers(t);
            Begin(to, t.duration);
            return true;
        }
    }
    return false;
}

// Both sides of a fade start from the rest values, so a channel that only the old clip moves
// glides back to rest. With 0.1 s of a 0.4 s fade elapsed, the weight is 0.25.
void Animator::ComputePose(Pose& out) {
    rig_.Rest(out);
    if (fromFrozen_) {
        out = frozen_;
    } else if (const AnimationClip* clip = current_.playback.Clip()) {
        rig_.Sample(*clip, current_.playback.ClipTime(), out);
    }
    if (!fading_) return;
    rig_.Rest(other_);
    if (const AnimationClip* clip = next_.playback.Clip()) rig_.Sample(*clip, next_.playback.ClipTime(), other_);
    const float weight = fadeDuration_ > 0 ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
    rig_.Blend(out, other_, weight);
}

void Animator::Advance(float delta) {
    fired_.clear();
    // Only the state being played sends events: one being faded out has been left.
    Layer& active = fading_ ? next_ : current_;
    // Taken before anything can switch states: the end of a fade or a transition may change the
    // layers, while fired_ still points into this clip's events.
    const Ref<AnimationClip> eventClip = active.playback.ClipRef();
    if (fading_) {
        if (!fromFrozen_) current_.playback.Advance(delta);
        next_.playback.Advance(delta, &fired_);
        // A negative speed plays clips backwards, but the fade must still run to its end.
        fadeElapsed_ += std::abs(delta);
        if (fadeElapsed_ >= fadeDuration_) {
            // The target takes over before transitions are checked, so one taken in this frame
            // starts from a plain state and needs no frozen pose.
            current_ = next_;
            fading_ = fromFrozen_ = false;
        }
    } else {
        current_.playback.Advance(delta, &fired_);
    }
    // Comes after the advance, so exit times see this frame's step, and before the pose, so a jump
    // without a fade shows at once.
    TakeTransition();
    ComputePose(pose_);
    rig_.Apply(pose_);
    if (const AnimationClip* clip = eventClip.Get(); clip && !fired_.empty()) {
        // May destroy this component: nothing may follow.
        events_.Send(*this, fired_, clip->Name());
    }
}

void Animator::OnUpdate() {
    if (!EnsureReady()) return;
    // Also catches a controller that was swapped while the component stayed enabled.
    if (boundFor_ != controller->Id() || !rig_.IsBound()) Bind();
    const float delta = Runtime::Current().GetTime().DeltaTime() * speed;
    // A time scale of 0 (or a speed of 0) holds pose, fades and triggers as they are.
    if (delta == 0) return;
    Advance(delta);
}

}  // namespace Engine
