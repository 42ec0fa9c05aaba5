/*
 * Turns stored settings into running tweens. Each Play starts a tween on the given transform,
 * applies the ease and relative flag, and returns it so the caller can adjust or stop it. Play
 * changes nothing in the settings, so one set can serve several transforms.
 */
#include "velkin/Utilities/AnimationSettings.h"

#include "engine/core/FieldCodec.h"
#include "engine/tween/Tweens.h"

namespace Utilities {

// Relative by default: from x = 2 with `to` x = 3 it ends at 5, or at 3 when absolute.
Engine::Tween Move::Play(Engine::Transform& target) const {
    return Engine::Tweens::Move(target, to, duration).SetEase(ease).SetRelative(isRelative);
}

Engine::Tween Scale::Play(Engine::Transform& target) const {
    return Engine::Tweens::Scale(target, to, duration).SetEase(ease).SetRelative(isRelative);
}

Engine::Tween Rotation::Play(Engine::Transform& target) const {
    // Local turns are measured against the parent, the others against the world.
    const Engine::Tween tween = isLocal ? Engine::Tweens::RotateLocal(target, to, duration, Engine::RotateMode::Shortest)
                                        : Engine::Tweens::Rotate(target, to, duration, Engine::RotateMode::Shortest);
    return tween.SetEase(ease).SetRelative(isRelative);
}

void Move::Describe(Engine::StructFields<Move>& f) {
    f.Field("to", &Move::to).Field("duration", &Move::duration).Field("ease", &Move::ease)
        .Field("isRelative", &Move::isRelative);
}

void Scale::Describe(Engine::StructFields<Scale>& f) {
    f.Field("to", &Scale::to).Field("duration", &Scale::duration).Field("ease", &Scale::ease)
        .Field("isRelative", &Scale::isRelative);
}

void Rotation::Describe(Engine::StructFields<Rotation>& f) {
    f.Field("to", &Rotation::to).Field("duration", &Rotation::duration).Field("ease", &Rotation::ease)
        .Field("isRelative", &Rotation::isRelative).Field("isLocal", &Rotation::isLocal);
}

}  // namespace Utilities
