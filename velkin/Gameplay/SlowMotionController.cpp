/*
 * Eases the global time scale and the picture's saturation towards targets chosen anew on each
 * fixed step. A timer and a list of owner handles say whether the game is slowed: either one
 * lowers the time scale, but only the list drains the colour. Callers just change the timer or the
 * list, and the fixed step does the blending until a win switches it off.
 */
#include "velkin/Gameplay/SlowMotionController.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace Velkin::Gameplay {

namespace {

// The cap stops a long step from overshooting: at rate 7 a step of 0.2 s gives 1.4, and blending 1
// towards 0.25 by that much would end at -0.05.
float Approach(float from, float to, float factor) { return glm::mix(from, to, std::min(factor, 1.0f)); }

}  // namespace

void SlowMotionController::Describe(Engine::TypeBuilder& type) {
    type.Field("postProcessProfile", &SlowMotionController::postProcessProfile)
        .Field("isOnn", &SlowMotionController::isOnn)
        .Method("CleanNullMembers", &SlowMotionController::CleanNullMembers)
        .Method("ResetTimeScale", &SlowMotionController::ResetTimeScale);
}

void SlowMotionController::AddSlowMotion(float duration) { _slowMotionTimer = std::max(_slowMotionTimer, duration); }

void SlowMotionController::RequestUntimedSlowMotion(Engine::SceneObject* owner) {
    if (owner) _slowMotionMembers.emplace_back(owner);
}

void SlowMotionController::StopMySlowMotion(Engine::SceneObject* owner) {
    if (!owner) return;
    const Engine::Ref<Engine::SceneObject> wanted(owner);
    // Erases one entry at most, so an owner that asked twice still holds the game slowed after one
    // withdrawal.
    if (auto it = std::find(_slowMotionMembers.begin(), _slowMotionMembers.end(), wanted); it != _slowMotionMembers.end())
        _slowMotionMembers.erase(it);
}

void SlowMotionController::CleanNullMembers() {
    std::erase_if(_slowMotionMembers, [](const Engine::Ref<Engine::SceneObject>& member) { return member.IsEmpty(); });
}

// Time jumps straight back to 1, while the saturation eases back over the following fixed steps,
// now that the list is empty.
void SlowMotionController::ResetTimeScale() {
    _slowMotionMembers = {};
    _slowMotionTimer = 0;
    Engine::Runtime::Current().GetTime().SetTimeScale(1);
}

void SlowMotionController::OnStart() {
    // The time scale outlives scenes, so a level left in slow motion must not start in it.
    Engine::Runtime::Current().GetTime().SetTimeScale(1);
    // A scene has one colour grading; naming it in the editor is only needed to pick
    // another.
    if (postProcessProfile.IsEmpty()) postProcessProfile = Find<Engine::RenderSettings>();
}

void SlowMotionController::OnFixedUpdate() {
    if (!isOnn) return;
    Engine::Time& time = Engine::Runtime::Current().GetTime();
    const float dt = time.UnscaledDeltaTime();

    float target = 1, rate = kNormalRate;
    if (IsSlowMotion()) {
        // The timer also runs down while untimed requests are held, so a short burst may be used
        // up unnoticed beneath them.
        _slowMotionTimer = std::max(_slowMotionTimer - dt, 0.0f);
        target = kSlowTimeScale;
        rate = kSlowRate;
    }
    time.SetTimeScale(Approach(time.TimeScale(), target, dt * rate));

    if (Engine::RenderSettings* grading = postProcessProfile.Get()) {
        const float saturation = _slowMotionMembers.empty() ? kNormalSaturation : kGreySaturation;
        grading->saturation = Approach(grading->saturation, saturation, dt * kSaturationRate);
    }
}

// Switching the controller off keeps the scale at 1: with requests still held, the next fixed step
// would otherwise pull it down again.
void SlowMotionController::OnGameWin() {
    Engine::Runtime::Current().GetTime().SetTimeScale(1);
    isOnn = false;
}

}  // namespace Velkin::Gameplay
