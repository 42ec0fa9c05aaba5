#include "velkin/Audio/SlowMotionDuck.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace Velkin::Audio {

void SlowMotionDuck::Describe(Engine::TypeBuilder& type) {
    type.Field("_duckedVolume", &SlowMotionDuck::_duckedVolume)
        .Field("_slowTimeScale", &SlowMotionDuck::_slowTimeScale)
        .Field("_fadeRate", &SlowMotionDuck::_fadeRate);
}

void SlowMotionDuck::OnStart() {
    source_ = GetSceneObject().GetComponent<Engine::AudioSource>();
    // Read once, before any ducking: OnUpdate multiplies this value, so reading it back later
    // would compound the dip.
    if (Engine::AudioSource* source = source_.Get()) fullVolume_ = source->volume;
}

float SlowMotionDuck::TargetShare(float timeScale) const {
    const float ducked = std::clamp(_duckedVolume, 0.0f, 1.0f);
    const float span = 1.0f - _slowTimeScale;
    // With the defaults, time scale 0.5 gives depth 0.5 / 0.75 = 0.67 and a share of about 0.67. A
    // slow scale of 1 or more leaves no span to divide by, so any slowdown counts as full depth.
    const float depth = span > 0.0f ? std::clamp((1.0f - timeScale) / span, 0.0f, 1.0f) : (timeScale < 1.0f ? 1.0f : 0.0f);
    return 1.0f - depth * (1.0f - ducked);
}

void SlowMotionDuck::OnUpdate() {
    Engine::AudioSource* source = source_.Get();
    if (!source) return;
    const Engine::Time& time = Engine::Runtime::Current().GetTime();
    // Stopped time is a pause, not the deepest slow motion: the dip holds where it is (the
    // pause lowers the music itself) and goes on after.
    if (time.TimeScale() <= 0.0f) return;
    const float target = TargetShare(time.TimeScale());
    const float step = std::min(1.0f, time.UnscaledDeltaTime() * std::max(_fadeRate, 0.0f));
    const float next = share_ + (target - share_) * step;
    // Close enough is there: the last sliver would take the mixer's lock every frame.
    const float settled = std::abs(target - next) < 1e-4f ? target : next;
    if (settled == share_) return;
    share_ = settled;
    source->SetVolume(fullVolume_ * share_);
}

}  // namespace Velkin::Audio
