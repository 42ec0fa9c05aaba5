#pragma once

#include "velkin/Animations/DAnimation.h"

namespace Velkin {

// Punches its target's scale by the drawn end value on all axes, or with the interface
// punch preset of the tween settings.
class PunchAnimation : public Animations::DAnimation {
public:
    bool _isPunchUI = false;
    int _vibratio = 0;
    float _elasity = 0;

    static void Describe(Engine::TypeBuilder& type);

protected:
    Engine::Tween CreateTween() override;
};

}  // namespace Velkin
