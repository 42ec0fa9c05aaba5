#include "velkin/Gameplay/HealthBar.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin::Gameplay {

void HealthBar::OnEnabled() {
    slider = Get<Engine::Slider>();
    if (Health* health = targetHealth.Get()) {
        _subscribedHealth = health;
        _subscription = health->PointsChanged.Add([this] { UpdateSlider(); }, this);
    }
}

void HealthBar::OnStart() { InitSlider(); }

void HealthBar::OnDisabled() {
    if (Health* health = _subscribedHealth.Get()) health->PointsChanged.Remove(_subscription);
    _subscribedHealth.Reset();
}

void HealthBar::InitSlider() {
    Engine::Slider* bar = slider.Get();
    Health* health = targetHealth.Get();
    if (!bar || !health) return;
    bar->SetMaxValue(health->MaxPoints());
    bar->SetValue(health->MaxPoints());
    Tint(1);
}

void HealthBar::UpdateSlider() {
    Engine::Slider* bar = slider.Get();
    Health* health = targetHealth.Get();
    if (!bar || !health) return;
    bar->SetValue(health->CurrentPoints());
    bar->SetMaxValue(health->MaxPoints());
    Tint(bar->NormalizedValue());
}

void HealthBar::Tint(float fraction) {
    if (Engine::CanvasImage* image = fill.Get()) image->SetColor(gradient.Evaluate(fraction));
}

void HealthBar::Describe(Engine::TypeBuilder& type) {
    type.Field("targetHealth", &HealthBar::targetHealth)
        .Field("gradient", &HealthBar::gradient)
        .Field("fill", &HealthBar::fill);
}

}  // namespace Velkin::Gameplay
