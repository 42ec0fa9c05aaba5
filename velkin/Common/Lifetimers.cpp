#include <vector>

#include "engine/core/Error.h"
#include "engine/render/MeshRenderer.h"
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
    co_await Engine::WaitSeconds{startFadeoutTime};
    const float duration = CalculatedLifetime() - startFadeoutTime;
    if (Engine::Graphic* graphic = GetSceneObject().GetComponent<Engine::Graphic>()) {
        Engine::Ref<Engine::Graphic> faded(graphic);
        Engine::Tweens::ToAlpha([faded] { return faded->GetColor(); },
                                [faded](const Engine::Color& c) { faded->SetColor(c); }, 0.0f, duration)
            .SetTarget(Engine::Ref<Engine::Object>(graphic));
        co_return;
    }
    if (Engine::MeshRenderer* mesh = GetSceneObject().GetComponent<Engine::MeshRenderer>()) {
        FadeMesh(*mesh, duration);
        co_return;
    }
    throw Engine::Error("FadeoutLifetimer on '" + Name() + "' needs a UI graphic or a mesh renderer on its object");
}

void FadeoutLifetimer::FadeMesh(Engine::MeshRenderer& mesh, float duration) {
    // The renderer's own copies of its materials, so that other objects sharing them stay
    // whole; a material with some alpha left is drawn blended.
    std::vector<float> alphas;
    for (std::size_t slot = 0; slot < mesh.SlotCount(); ++slot) alphas.push_back(mesh.MaterialInstance(slot).BaseColor().a);
    Engine::Ref<Engine::MeshRenderer> faded(&mesh);
    // The tween runs a share of each material's own alpha from whole to none.
    Engine::Tweens::To([] { return 1.0f; },
                       [faded, alphas = std::move(alphas)](float s) {
                           Engine::MeshRenderer* renderer = faded.Get();
                           if (!renderer) return;
                           for (std::size_t slot = 0; slot < alphas.size(); ++slot) {
                               Engine::Material& material = renderer->MaterialInstance(slot);
                               glm::vec4 color = material.BaseColor();
                               color.a = alphas[slot] * s;
                               material.SetBaseColor(color);
                           }
                       },
                       0.0f, duration)
        .SetTarget(Engine::Ref<Engine::Object>(&mesh));
}

void Lifetimer::Describe(Engine::TypeBuilder& type) { type.Field("lifetime", &Lifetimer::lifetime); }

void FadeoutLifetimer::Describe(Engine::TypeBuilder& type) {
    Lifetimer::Describe(type);
    type.Field("startFadeoutTime", &FadeoutLifetimer::startFadeoutTime);
}

}  // namespace Velkin::Common
