#include "velkin/Gameplay/PauseController.h"

#include "engine/audio/AudioService.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenService.h"
#include "velkin/Core/GameState.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Gameplay/GameOptions.h"

namespace Velkin::Gameplay {

void PauseController::Describe(Engine::TypeBuilder& type) {
    type.Field("_window", &PauseController::_window)
        .Field("_musicWhilePaused", &PauseController::_musicWhilePaused)
        .Method("Pause", &PauseController::Pause)
        .Method("Resume", &PauseController::Resume);
}

void PauseController::Pause() {
    Core::GameStateMachine* machine = StateMachine();
    if (_paused || !machine || !machine->Last() || machine->Last()->Type() != typeid(Core::RunningState)) return;
    machine->Push<Core::PauseState>();
}

void PauseController::Resume() {
    Core::GameStateMachine* machine = StateMachine();
    if (!_paused || !machine) return;
    machine->Push<Core::RunningState>();
}

void PauseController::OnUpdate() {
    if (!Engine::Runtime::Current().GetInput().GetKeyDown(Engine::Key::Escape)) return;
    if (_paused)
        Resume();
    else
        Pause();
}

void PauseController::OnGamePause() {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    _paused = true;
    _timeScaleBefore = runtime.GetTime().TimeScale();
    runtime.GetTime().SetTimeScale(0);
    // Before the window opens, so that its own animations are not among them.
    if (auto* tweens = runtime.FindService<Engine::TweenService>()) _heldTweens = tweens->PausePlaying();
    if (auto* audio = runtime.FindService<Engine::AudioService>()) {
        audio->SetGroupPaused(Engine::AudioGroup::Sound, true);
        audio->SetGroupVolume(Engine::AudioGroup::Music, audio->GroupVolume(Engine::AudioGroup::Music) * _musicWhilePaused);
    }
    if (Engine::SceneObject* window = _window.Get()) window->SetActive(true);
}

void PauseController::OnGameRun() {
    if (!_paused) return;  // the level's first run, not a resume
    Unfreeze();
    if (Engine::SceneObject* window = _window.Get()) window->SetActive(false);
}

void PauseController::Unfreeze() {
    _paused = false;
    Engine::Runtime& runtime = Engine::Runtime::Current();
    runtime.GetTime().SetTimeScale(_timeScaleBefore);
    // Handles of tweens that ended meanwhile are empty and play nothing.
    for (const Engine::Tween& tween : _heldTweens) tween.Play();
    _heldTweens.clear();
    if (auto* audio = runtime.FindService<Engine::AudioService>()) audio->SetGroupPaused(Engine::AudioGroup::Sound, false);
    GameOptions::ApplyAll();
}

void PauseController::LeaveTo(const std::string& sceneName) {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    if (_paused) Unfreeze();
    // The paused history cannot take SceneLoading (only a resume may follow a pause), so
    // the load goes to the scenes directly, as the scene loader's last step would.
    if (auto* tweens = runtime.FindService<Engine::TweenService>()) tweens->Clear();
    runtime.Scenes().Load(sceneName);
}

void PauseController::OnDestroyed() {
    // A scene replaced while paused must not leave the next one frozen.
    if (_paused) Unfreeze();
}

void PauseOnClick::OnClick() {
    if (auto* pause = Find<PauseController>()) pause->Pause();
}

void ResumeOnClick::OnClick() {
    if (auto* pause = Find<PauseController>()) pause->Resume();
}

void LeavePausedLevelOnClick::Describe(Engine::TypeBuilder& type) {
    type.Field("_sceneName", &LeavePausedLevelOnClick::_sceneName);
}

void LeavePausedLevelOnClick::OnClick() {
    if (auto* pause = Find<PauseController>()) pause->LeaveTo(_sceneName);
}

}  // namespace Velkin::Gameplay
