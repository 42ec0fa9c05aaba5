#include "velkin/Gameplay/StickyHand.h"

#include <glm/geometric.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/Gameplay/Player.h"
#include "velkin/Gameplay/SlowMotionController.h"
#include "velkin/Registration.h"
#include "velkin/UI/FlyingUIMarks.h"
#include "velkin/UI/UiScreenPoint.h"
#include "velkin/Utilities/DInput.h"
#include "velkin/Gameplay/SettingsFacade.h"

namespace Velkin {

void RegisterStickyHandTypes(Engine::TypeRegistry& types) {
    types.Register<StickyHandOwner>();
    types.Register<StickyHand>();
}

void StickyHandOwner::OnBecameVisible() {
    if (_showWithin <= 0) StartRoutine(ShowHand());
}

void StickyHandOwner::OnUpdate() {
    if (_showWithin <= 0) return;
    if (!_riderSearched) {
        _riderSearched = true;
        if (Player* player = Find<Player>()) _rider = &player->GetTransform();
    }
    const Engine::Transform* rider = _rider.Get();
    if (!rider) return;
    const bool near = glm::distance(rider->Position(), GetTransform().Position()) < _showWithin;
    if (near && !_riderWasNear) StartRoutine(ShowHand());
    _riderWasNear = near;
}

Engine::Routine StickyHandOwner::ShowHand() {
    co_await Engine::WaitSeconds{_handShowDelay};
    const Gameplay::GameplaySettings* settings = Utilities::SettingsFacade::_gameData();
    const Engine::SceneObject* prompt = settings ? settings->stickyHandPrefab.Get() : nullptr;
    if (!prompt) {
        // Without a prompt there is nothing to point with, and so nothing to slow the game for.
        if (!_reportedMissingPrompt)
            Engine::Log::Error("StickyHandOwner on '" + GetSceneObject().Name() +
                               "' has no prompt to show: the GameplaySettings' stickyHandPrefab is unset.");
        _reportedMissingPrompt = true;
        co_return;
    }
    Engine::SceneObject& copy = Engine::Instantiate(*prompt);
    if (StickyHand* hand = copy.GetComponent<StickyHand>()) {
        hand->target = &GetTransform();
        hand->screenDisplaySwift = _screenDisplaySwift;
        if (!_promptText.empty()) hand->SetText(_promptText);
    }
}

void StickyHand::OnStart() {
    _camera = Engine::CameraComponent::Main();
    if (Player* player = Find<Player>()) _player = &player->GetTransform();
    if (UI::MainCanvasMark* canvas = Find<UI::MainCanvasMark>()) GetTransform().SetParent(&canvas->GetTransform(), false);
    _canvasGroup = Get<Engine::CanvasGroup>();
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(0);
    Engine::Runtime::Current().GetTime().SetTimeScale(1);
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(1);
    if (auto* slowMotion = Find<Gameplay::SlowMotionController>()) slowMotion->RequestUntimedSlowMotion(&GetSceneObject());
    _isVisible = true;
    AlignToTarget();
}

void StickyHand::OnUpdate() {
    if (target.IsEmpty()) {
        // Closing comes before the destruction because the controller goes on counting a destroyed
        // owner, which would leave the game slow and grey until its list is cleaned.
        Close();
        Engine::Destroy(GetSceneObject());
        return;
    }
    if (_isVisible && Utilities::DInput::IsMousePressed()) Close();
    AlignToTarget();
}

void StickyHand::AlignToTarget() {
    const Engine::Transform* followed = target.Get();
    const Engine::CameraComponent* camera = _camera.Get();
    if (!followed || !camera) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(followed->Position() + screenDisplaySwift);
    // When no local position can be worked out, the hand stays where it was.
    if (auto local = UI::UiScreenPoint::LocalPositionFor(GetTransform(), glm::vec2(screen))) GetTransform().SetLocalPosition(*local);
}

void StickyHand::SetText(const std::string& text) {
    if (Engine::CanvasText* label = _label.Get()) label->SetText(text);
}

void StickyHand::Close() {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(0);
    if (auto* slowMotion = Find<Gameplay::SlowMotionController>()) slowMotion->StopMySlowMotion(&GetSceneObject());
}

// Judged by the group's alpha, not by _isVisible, which stays set after the hand has been closed.
bool StickyHand::IsShown() const {
    const Engine::CanvasGroup* group = _canvasGroup.Get();
    return group && group->Alpha() > 0;
}

void StickyHandOwner::Describe(Engine::TypeBuilder& type) {
    type.Field("_handShowDelay", &StickyHandOwner::_handShowDelay)
        .Field("_screenDisplaySwift", &StickyHandOwner::_screenDisplaySwift)
        .Field("_showWithin", &StickyHandOwner::_showWithin)
        .Field("_promptText", &StickyHandOwner::_promptText);
}

void StickyHand::Describe(Engine::TypeBuilder& type) {
    type.Field("_slowMoFactor", &StickyHand::_slowMoFactor)
        .Field("_canvasGroup", &StickyHand::_canvasGroup)
        .Field("_label", &StickyHand::_label)
        .Field("target", &StickyHand::target)
        .Field("screenDisplaySwift", &StickyHand::screenDisplaySwift)
        .Method("Close", &StickyHand::Close);
}

}  // namespace Velkin
