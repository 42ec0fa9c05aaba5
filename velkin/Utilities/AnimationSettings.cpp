#include "velkin/Utilities/AnimationSettings.h"

#include "engine/tween/Tweens.h"

namespace Utilities {

Engine::Tween Move::Play(Engine::Transform& target) const {
    return Engine::Tweens::Move(target, to, duration).SetEase(ease).SetRelative(isRelative);
}

Engine::Tween Scale::Play(Engine::Transform& target) const {
    return Engine::Tweens::Scale(target, to, duration).SetEase(ease).SetRelative(isRelative);
}

Engine::Tween Rotation::Play(Engine::Transform& target) const {
    const Engine::Tween tween = isLocal ? Engine::Tweens::RotateLocal(target, to, duration, Engine::RotateMode::Shortest)
                                        : Engine::Tweens::Rotate(target, to, duration, Engine::RotateMode::Shortest);
    return tween.SetEase(ease).SetRelative(isRelative);
}

}  // namespace Utilities
