/*
 * Plays a shake by driving the virtual camera's noise gains. Shake stores the profile and
 * schedules ShakeUsingProfile, which sets both gains and fills _shakeTimer; OnUpdate then runs the
 * timer down and lowers the amplitude with it.
 */
#include "velkin/Cameras/CameraShaker.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace Velkin::Cameras {

// Shake schedules the method by this string, so the two must match.
void CameraShaker::Describe(Engine::TypeBuilder& type) { type.Method("ShakeUsingProfile", &CameraShaker::ShakeUsingProfile); }

void CameraShaker::Shake(ShakeProfile* profile) {
    if (_vcam.IsEmpty()) _vcam = GetSceneObject().GetComponent<Engine::VirtualCamera>();
    if (!profile) return;
    _shakeProfile = profile;
    Invoke("ShakeUsingProfile", profile->delay);
}

void CameraShaker::ShakeUsingProfile() {
    const ShakeProfile& profile = *_shakeProfile;
    _vcam->SetFrequencyGain(profile.frequency);
    _vcam->SetAmplitudeGain(profile.intensity);
    _shakeTimer = profile.time;
}

void CameraShaker::OnUpdate() {
    if (_shakeTimer <= 0.0f) return;
    _shakeTimer -= Engine::Runtime::Current().GetTime().DeltaTime();
    const ShakeProfile* profile = _shakeProfile.Get();
    Engine::VirtualCamera* camera = _vcam.Get();
    if (!profile || !camera) return;
    // A zero-length shake is over at once rather than a division by zero.
    const float share = profile->time > 0.0f ? std::clamp(1.0f - _shakeTimer / profile->time, 0.0f, 1.0f) : 1.0f;
    // With time 0.5, intensity 2 and 0.125 left, share is 0.75 and the gain 0.5. A timer that
    // overshoots below zero clamps share to 1, so the last step sets the gain to 0.
    camera->SetAmplitudeGain(profile->intensity * (1.0f - share));
}

}  // namespace Velkin::Cameras
