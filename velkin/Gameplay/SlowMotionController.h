#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/render/RenderSettings.h"
#include "velkin/Core/GameStateMachineUser.h"

namespace Velkin::Gameplay {

// Owns the global time scale and the picture's saturation for one level scene. Attackers
// and the hand prompt hold untimed requests (which also drain the colour); a crate's
// blast asks for a short timed burst that only slows time. Both ease in and out in real
// time, so the easing does not itself slow down with the game.
class SlowMotionController : public Core::GameStateMachineUser {
public:
    static constexpr float kSlowTimeScale = 0.25f;
    static constexpr float kSlowRate = 7.0f;
    static constexpr float kNormalRate = 3.0f;
    static constexpr float kGreySaturation = 0.0f;
    // Colours come back a little stronger than neutral, for contrast after the grey.
    static constexpr float kNormalSaturation = 1.2f;
    static constexpr float kSaturationRate = 5.0f;

    // The camera's colour grading; the scene's first one when left unset, and without
    // any only time is driven.
    Engine::Ref<Engine::RenderSettings> postProcessProfile;
    bool isOnn = true;

    // Timed requests do not add up: the longest remaining one wins.
    void AddSlowMotion(float duration);
    // The same owner may hold several requests; each needs its own withdrawal.
    void RequestUntimedSlowMotion(Engine::SceneObject* owner);
    void StopMySlowMotion(Engine::SceneObject* owner);
    // Drops the requests of owners destroyed without withdrawing.
    void CleanNullMembers();
    void ResetTimeScale();

    float SlowMotionTimer() const { return _slowMotionTimer; }
    std::size_t MemberCount() const { return _slowMotionMembers.size(); }
    // Destroyed owners still count until they are cleaned away.
    bool IsSlowMotion() const { return _slowMotionTimer > 0 || !_slowMotionMembers.empty(); }
    // Whether an untimed request (an attack or a prompt) greys the picture now.
    bool IsGreying() const { return isOnn && !_slowMotionMembers.empty(); }

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
    // Runs with the physics clock, so it runs less often per real second while slowed;
    // each step still counts the real frame time.
    void OnFixedUpdate() override;
    void OnGameWin() override;

private:
    float _slowMotionTimer = 0;
    std::vector<Engine::Ref<Engine::SceneObject>> _slowMotionMembers;
};

}  // namespace Velkin::Gameplay
