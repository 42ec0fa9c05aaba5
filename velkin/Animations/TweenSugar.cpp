#include "velkin/Animations/TweenSugar.h"

#include "engine/tween/Tweens.h"
#include "velkin/Animations/TweenSettings.h"

namespace Velkin::Utilities {

using Animations::TweenSettings;

namespace {

// Without the asset the presets fall back to the settings' own defaults.
Animations::PunchData PunchPreset(bool ui) {
    if (const TweenSettings* s = TweenSettings::Instance()) return ui ? s->UIPunch : s->GameplayPunch;
    return ui ? TweenSettings::DefaultUIPunch() : TweenSettings::DefaultGameplayPunch();
}
Animations::ShakeData ShakePreset(bool ui) {
    if (const TweenSettings* s = TweenSettings::Instance()) return ui ? s->UIShake : s->GameplayShake;
    return {};
}

}  // namespace

Engine::Tween TweenSugar::PunchUI(Engine::Transform& target) { return Punch(target, PunchPreset(true)); }
Engine::Tween TweenSugar::PunchGameplay(Engine::Transform& target) { return Punch(target, PunchPreset(false)); }
Engine::Tween TweenSugar::ShakeUI(Engine::Transform& target) { return Shake(target, ShakePreset(true)); }
Engine::Tween TweenSugar::ShakeGameplay(Engine::Transform& target) { return Shake(target, ShakePreset(false)); }

Engine::Tween TweenSugar::Punch(Engine::Transform& target, const Animations::PunchData& data) {
    return Engine::Tweens::PunchScale(target, glm::vec3(data.amplitude), data.duration, data.vibrato, data.elasticity)
        .SetEase(data.ease);
}

Engine::Tween TweenSugar::Shake(Engine::Transform& target, const Animations::ShakeData& data) {
    return Engine::Tweens::ShakePosition(target, data.duration, glm::vec3(data.amplitude), data.vibrato, data.randomness,
                                         true)
        .SetEase(data.ease);
}

}  // namespace Velkin::Utilities
