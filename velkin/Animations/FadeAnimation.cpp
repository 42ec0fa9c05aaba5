/*
 * Builds an alpha tween for each supported component found on the target's object. The end alpha
 * and duration are read once up front, so a sprite and a graphic on the same object fade to the
 * same value in the same time.
 */
#include "velkin/Animations/FadeAnimation.h"

#include "engine/core/Error.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"

namespace Velkin::Animations {

Engine::Tween FadeAnimation::CreateTween() {
    Engine::SceneObject& target = Target().GetSceneObject();
    const float end = CalculatedTo();
    const float duration = CalculatedDuration();

    Engine::Tween made;
    // The lambdas hold a plain pointer, so they may be called only while the sprite exists.
    if (auto* sprite = target.GetComponent<Engine::SpriteRenderer>()) {
        made = Engine::Tweens::ToAlpha([sprite] { return sprite->color; },
                                       [sprite](const Engine::Color& c) { sprite->color = c; }, end, duration)
                   .SetTarget(Engine::Ref<Engine::Object>(sprite));
    }
    if (auto* graphic = target.GetComponent<Engine::Graphic>()) {
        made = Engine::Tweens::ToAlpha([graphic] { return graphic->GetColor(); },
                                       [graphic](const Engine::Color& c) { graphic->SetColor(c); }, end, duration)
                   .SetTarget(Engine::Ref<Engine::Object>(graphic));
    } else if (made == Engine::Tween{}) {
        throw Engine::Error("Can`t fade because there is no maskable or SpriteRenderer!");
    }
    return made;
}

}  // namespace Velkin::Animations
