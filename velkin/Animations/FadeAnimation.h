#pragma once

#include "velkin/Animations/DAnimation.h"

namespace Velkin::Animations {

// Fades the target's sprite and its canvas graphic to the drawn alpha. An object that has
// both fades both; the graphic's tween is the one the animation controls.
class FadeAnimation : public DAnimation {
public:
    static void Describe(Engine::TypeBuilder& type) { DAnimation::Describe(type); }

protected:
    Engine::Tween CreateTween() override;
};

}  // namespace Velkin::Animations
