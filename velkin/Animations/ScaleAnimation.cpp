/*
 * Builds the scale tween, taking the end value first and the duration second.
 */
#include "velkin/Animations/ScaleAnimation.h"

#include "engine/tween/Tweens.h"

namespace Velkin::Animations {

Engine::Tween ScaleAnimation::CreateTween() {
    const float end = CalculatedTo();
    return Engine::Tweens::Scale(GetTransform(), end, CalculatedDuration());
}

}  // namespace Velkin::Animations
