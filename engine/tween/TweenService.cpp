#include "engine/tween/TweenService.h"

#include "engine/core/Runtime.h"
#include "engine/tween/detail/TweenCore.h"

namespace Engine {

using TweenDetail::Kind;
using TweenDetail::NonNegative;
using TweenDetail::PackedSetter;
using IdKey = TweenDetail::TweenCore::IdKey;

namespace {

// The first member tells the two kinds of id apart, so the number 7 and the text "7" give
// different keys. The member that does not apply stays zero or empty.
IdKey ByName(std::string_view id) { return {false, 0, id}; }
IdKey ByNumber(int id) { return {true, id, {}}; }

}  // namespace

// The core gets the same runtime whose clock the frame hooks read later.
TweenService::TweenService(Runtime& runtime)
    : runtime_(runtime), core_(std::make_unique<TweenDetail::TweenCore>(runtime)) {}
// The current runtime is looked up once, here; the service stays bound to it even if another
// becomes current.
TweenService::TweenService() : TweenService(Runtime::Current()) {}
// Defaulted here and not in the header, because unique_ptr needs the complete TweenCore to delete
// it and the header only declares that class.
TweenService::~TweenService() = default;

TweenService* TweenService::Current() {
    // Having no runtime at all is a normal answer here, so the pointer is tested before it is
    // asked for a service.
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->FindService<TweenService>() : nullptr;
}

TweenService& TweenService::Require() { return Runtime::Current().GetService<TweenService>(); }

// ---------------------------------------------------------------- making tweens

Tween TweenService::MakeValue(TweenGetter&& getter, PackedSetter&& setter, const TweenValue& end, int lanes, float duration,
                              ObjectId target) {
    return core_->MakeValue(Kind::Value, std::move(getter), std::move(setter), end, lanes, duration, target);
}

// The alpha sits in the fourth lane, so the lane count is 4 and an end of 0.5 travels as {0, 0, 0,
// 0.5}. Kind::Alpha is what marks the three zeros as no targets; with Kind::Value the same end
// would pull the other lanes to 0.
Tween TweenService::MakeAlpha(TweenGetter&& getter, PackedSetter&& setter, float alpha, float duration, ObjectId target) {
    return core_->MakeValue(Kind::Alpha, std::move(getter), std::move(setter), TweenValue{{0, 0, 0, alpha}}, 4, duration,
                            target);
}

// All four lanes count although the Euler end fills only three, because the start read from the
// getter and the values given to the setter are quaternions.
Tween TweenService::MakeRotation(TweenGetter&& getter, PackedSetter&& setter, glm::vec3 endEuler, float duration,
                                 ObjectId target) {
    // The end is held as Euler degrees until the tween starts, then as a quaternion.
    return core_->MakeValue(Kind::Quaternion, std::move(getter), std::move(setter),
                            TweenValue{{endEuler.x, endEuler.y, endEuler.z, 0}}, 4, duration, target);
}

Tween TweenService::MakePunch(TweenGetter&& getter, PackedSetter&& setter, glm::vec3 punch, int vibrato, float elasticity,
                              float duration, ObjectId target) {
    return core_->MakePunch(std::move(getter), std::move(setter), punch, vibrato, elasticity, duration, target);
}

Tween TweenService::MakeShake(TweenGetter&& getter, PackedSetter&& setter, glm::vec3 strength, int vibrato,
                              float randomness, bool fadeOut, float duration, ObjectId target) {
    return core_->MakeShake(std::move(getter), std::move(setter), strength, vibrato, randomness, fadeOut, duration, target);
}

Tween TweenService::MakeJump(TweenGetter&& getter, PackedSetter&& setter, glm::vec3 end, float power, int jumps,
                             float duration, ObjectId target) {
    // The end is a point, so its fourth lane is filled with 0 like that of any other three-lane
    // value.
    return core_->MakeJump(std::move(getter), std::move(setter), TweenValue{{end.x, end.y, end.z, 0}}, power, jumps,
                           duration, target);
}

Sequence TweenService::CreateSequence() { return core_->MakeSequence(); }

Tween TweenService::DelayedCall(float delay, TweenCallback callback, bool unscaled) {
    return core_->MakeDelayedCall(delay, std::move(callback), unscaled);
}

// ---------------------------------------------------------------- all tweens

int TweenService::KillAll(bool complete) { return core_->KillAll(complete); }
void TweenService::Clear() { core_->Clear(); }
std::vector<Tween> TweenService::PausePlaying() { return core_->PausePlaying(); }
int TweenService::ActiveCount() const { return core_->AliveCount(); }

void TweenService::SetDefaultEase(Ease ease) {
    // Unset names no curve, and Custom needs a function or curve stored with the tween, which this
    // enum alone cannot bring. Both therefore fall back to OutQuad.
    core_->SetDefaultEase(ease == Ease::Unset || ease == Ease::Custom ? Ease::OutQuad : ease);
}
Ease TweenService::DefaultEase() const { return core_->DefaultEase(); }
void TweenService::SetDefaultAutoKill(bool autoKill) { core_->SetDefaultAutoKill(autoKill); }
void TweenService::SetDefaultAutoPlay(bool autoPlay) { core_->SetDefaultAutoPlay(autoPlay); }

// ---------------------------------------------------------------- frame hooks

void TweenService::OnUpdate() {
    const Time& time = runtime_.GetTime();
    // Scaled and unscaled time go in together, because tweens of both sorts share one list and
    // each picks its own by its kUnscaled flag.
    core_->UpdateList(UpdateType::Normal, time.DeltaTime(), time.UnscaledDeltaTime());
}

void TweenService::OnLateUpdate() {
    const Time& time = runtime_.GetTime();
    core_->UpdateList(UpdateType::Late, time.DeltaTime(), time.UnscaledDeltaTime());
}

void TweenService::OnFixedStep() {
    const Time& time = runtime_.GetTime();
    const float step = time.FixedDeltaTime();
    const float scale = time.TimeScale();
    // The fixed step is counted in scaled time, so dividing by the scale gives the real time it
    // stands for: a step of 0.02 at scale 0.5 lasts 0.04 unscaled seconds, at scale 2 only 0.01. A
    // scale of 0 would divide by zero, so unscaled tweens get 0 then.
    core_->UpdateList(UpdateType::Fixed, step, scale > 0 ? step / scale : 0);
}

void TweenService::ManualUpdate(float delta, float unscaledDelta) {
    // These steps come from the caller and not from the clock, so negative, NaN and infinite ones
    // become 0; a step of -0.1 does not run tweens back.
    core_->UpdateList(UpdateType::Manual, NonNegative(delta), NonNegative(unscaledDelta));
}

// ---------------------------------------------------------------- by id

int TweenService::Kill(std::string_view id, bool complete) { return core_->Kill(ByName(id), complete); }
int TweenService::Kill(int id, bool complete) { return core_->Kill(ByNumber(id), complete); }
int TweenService::Complete(std::string_view id) { return core_->Complete(ByName(id)); }
int TweenService::Complete(int id) { return core_->Complete(ByNumber(id)); }
int TweenService::Restart(std::string_view id) { return core_->Restart(ByName(id)); }
int TweenService::Restart(int id) { return core_->Restart(ByNumber(id)); }
int TweenService::Pause(std::string_view id) { return core_->Pause(ByName(id)); }
int TweenService::Pause(int id) { return core_->Pause(ByNumber(id)); }
int TweenService::Play(std::string_view id) { return core_->Play(ByName(id)); }
int TweenService::Play(int id) { return core_->Play(ByNumber(id)); }
std::vector<Tween> TweenService::Find(std::string_view id) { return core_->Find(ByName(id)); }
std::vector<Tween> TweenService::Find(int id) { return core_->Find(ByNumber(id)); }
bool TweenService::IsTweening(std::string_view id) { return core_->IsTweening(ByName(id)); }
bool TweenService::IsTweening(int id) { return core_->IsTweening(ByNumber(id)); }

}  // namespace Engine
