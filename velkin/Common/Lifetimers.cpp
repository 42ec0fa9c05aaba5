/*
 * Ends objects after a drawn lifetime and fades a UI graphic out over the last part of it. The two
 * are linked by the stored draw: enabling sets it, and the fade reads it to finish as the lifetime
 * runs out.
 */
#include "engine/core/Error.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "velkin/Common/FadeoutLifetimer.h"
#include "velkin/Common/Lifetimer.h"
#include "velkin/Utilities/DMath.h"
#include "velkin/Utilities/HealthSugar.h"

namespace Velkin::Common {

void Lifetimer::OnEnabled() {
    // Both ends must be zero to opt out; (0, 3) still schedules an end.
    if (lifetime.x == 0 && lifetime.y == 0) return;
    _calculatedLifetime = Utilities::DMath::RandomFloat(lifetime);
    Utilities::HealthSugar::KillSelf(&GetSceneObject(), _calculatedLifetime, false);
}

Engine::Routine FadeoutLifetimer::FadeOut() {
    // With a lifetime of 5 and a start time of 3, the fade lasts 5 - 3 = 2 seconds. The graphic is
    // looked up after this wait, so a missing one is reported late.
    co_await Engine::WaitSeconds{startFadeoutTime};
    Engine::Graphic* graphic = GetSceneObject().GetComponent<Engine::Graphic>();
    if (!graphic) throw Engine::Error("FadeoutLifetimer on '" + Name() + "' needs a UI graphic on its object");
    Engine::Ref<Engine::Graphic> faded(graphic);
    Engine::Tweens::ToAlpha([faded] { return faded->GetColor(); }, [faded](const Engine::Color& c) { faded->SetColor(c); },
                            0.0f, CalculatedLifetime() - startFadeoutTime)
        .SetTarget(Engine::Ref<Engine::Object>(graphic));
}

void Lifetimer::Describe(Engine::TypeBuilder& type) { type.Field("lifetime", &Lifetimer::lifetime); }

void FadeoutLifetimer::Describe(Engine::TypeBuilder& type) {
    Lifetimer::Describe(type);
    type.Field("startFadeoutTime", &FadeoutLifetimer::startFadeoutTime);
}

}  // namespace Velkin::Common
