#pragma once

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/ui/CanvasImage.h"
#include "engine/ui/Slider.h"
#include "velkin/Common/Event.h"
#include "velkin/Gameplay/Health.h"
#include "velkin/UI/ColorGradient.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Gameplay {

// A slider that follows a Health, its fill tinted by the fraction of points left.
class HealthBar : public Utilities::SmartScript {
public:
    Engine::Ref<Health> targetHealth;
    UI::ColorGradient gradient;
    Engine::Ref<Engine::CanvasImage> fill;
    Engine::Ref<Engine::Slider> slider;  // the bar's own; taken at each enabling

    void UpdateSlider();

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnEnabled() override;
    void OnStart() override;
    void OnDisabled() override;

private:
    void InitSlider();
    void Tint(float fraction);

    Engine::Ref<Health> _subscribedHealth;
    Common::Event<>::Handle _subscription = 0;
};

}  // namespace Velkin::Gameplay
