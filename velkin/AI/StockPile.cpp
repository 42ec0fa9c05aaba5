#include "velkin/AI/StockPile.h"

#include <algorithm>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/render/CameraComponent.h"
#include "velkin/UI/UiScreenPoint.h"

void StockPile::OnEnabled() {
    _gathered = 0;
    Add();
}

void StockPile::Add() {
    ++_gathered;
    // 500 of 2000 gives 0.25. A capacity of zero or less counts as full, and a count over capacity
    // is clamped for the animator while the label shows it as it is.
    const float pct = _maxHeld > 0 ? static_cast<float>(_gathered) / static_cast<float>(_maxHeld) : 1.0f;
    if (Engine::Animator* animator = _animator.Get()) animator->SetFloat(kPct, std::clamp(pct, 0.0f, 1.0f));
    if (Engine::CanvasText* text = _stockpileText.Get())
        text->SetText(std::to_string(_gathered) + "/" + std::to_string(_maxHeld));
}

void StockPile::OnLateUpdate() {
    Engine::CanvasText* text = _stockpileText.Get();
    const Engine::CameraComponent* camera = Engine::CameraComponent::Main();
    if (!text || !camera) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(GetTransform().Position());
    // Behind the camera there is no point on the screen to follow.
    if (screen.z <= 0) return;
    if (const auto local = Velkin::UI::UiScreenPoint::LocalPositionFor(text->GetTransform(), {screen.x, screen.y}))
        text->GetTransform().SetLocalPosition(*local);
}

void StockPile::Describe(Engine::TypeBuilder& type) {
    type.Field("_stockpileText", &StockPile::_stockpileText).Field("_maxHeld", &StockPile::_maxHeld);
}
