#pragma once

#include "velkin/Animations/DAnimation.h"

namespace Velkin::Animations {

// Scales the component's own transform uniformly to the drawn end value.
class ScaleAnimation : public DAnimation {
public:
    static void Describe(Engine::TypeBuilder& type) { DAnimation::Describe(type); }

protected:
    Engine::Tween CreateTween() override;
};

}  // namespace Velkin::Animations
