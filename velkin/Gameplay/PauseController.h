#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/tween/Tween.h"
#include "velkin/Core/GameStateMachineUser.h"
#include "velkin/UI/ButtonListener.h"

namespace Velkin::Gameplay {

// Pauses a running level: the HUD's pause button or the Escape key push PauseState, which
// stops game time (so physics, slow motion, scaled tweens and routines stand still and the
// pausables go off), holds every tween in motion, real-time ones too (a button's press, a
// punch of the money counter, delayed calls), holds the sounds where they are, lowers the
// music and opens the pause window, whose own tweens run. A resume pushes RunningState,
// plays the held tweens on and puts back the time scale it found, so play goes on from the
// very frame it stopped. Money and progress are stored as they change, so closing the
// window while paused loses nothing.
class PauseController : public Core::GameStateMachineUser {
public:
    Engine::Ref<Engine::SceneObject> _window;
    // The music group's volume while paused, as a share of the player's setting.
    float _musicWhilePaused = 0.35f;

    static void Describe(Engine::TypeBuilder& type);

    // Only a running level pauses; anything else (the tutorial's wait, a finished level)
    // is left alone.
    void Pause();
    void Resume();
    bool IsPaused() const { return _paused; }
    // Leaves the paused level for another scene without resuming play: time runs again
    // (the load waits on it) and the next scene loads.
    void LeaveTo(const std::string& sceneName);

protected:
    void OnUpdate() override;
    void OnGamePause() override;
    void OnGameRun() override;
    void OnDestroyed() override;

private:
    void Unfreeze();

    float _timeScaleBefore = 1;
    bool _paused = false;
    std::vector<Engine::Tween> _heldTweens;
};

class PauseOnClick : public UI::ButtonListener {
public:
    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnClick() override;
};

class ResumeOnClick : public UI::ButtonListener {
public:
    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnClick() override;
};

// The pause window's way out (home, shop): through PauseController::LeaveTo.
class LeavePausedLevelOnClick : public UI::ButtonListener {
public:
    std::string _sceneName;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnClick() override;
};

}  // namespace Velkin::Gameplay
