#include "velkin/UI/ColorUIAnim.h"

#include <cstddef>

#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"

namespace Velkin::UI {

void ColorUIAnim::Describe(Engine::TypeBuilder& type) {
    UIAnim::Describe(type);
    type.Field("to", &ColorUIAnim::to)
        .Field("isAlphaOnly", &ColorUIAnim::isAlphaOnly)
        .Field("isRelative", &ColorUIAnim::isRelative)
        .Field("targetGraphics", &ColorUIAnim::targetGraphics)
        .Field("originalColors", &ColorUIAnim::originalColors);
}

void ColorUIAnim::OnCreated() {
    // A copy of a live button arrives with its source's colours; its own graphics count.
    originalColors.clear();
    for (const auto& ref : targetGraphics) {
        const Engine::Graphic* graphic = ref.Get();
        // A missing graphic still gets an entry, so the indices after it keep matching.
        originalColors.push_back(graphic ? graphic->GetColor() : Engine::Color::White());
    }
}

void ColorUIAnim::Positive() {
    for (std::size_t i = 0; i < targetGraphics.size() && i < originalColors.size(); ++i) {
        Engine::Graphic* graphic = targetGraphics[i].Get();
        if (!graphic) continue;
        const Engine::Color& from = originalColors[i];
        // Relative mode adds channel by channel: a recorded alpha of 0.2 with the default 0.7 aims
        // at 0.9.
        const Engine::Color end =
            isRelative ? Engine::Color{from.r + to.r, from.g + to.g, from.b + to.b, from.a + to.a} : to;
        TweenTo(*graphic, end);
    }
}

void ColorUIAnim::Negative() {
    for (std::size_t i = 0; i < targetGraphics.size() && i < originalColors.size(); ++i)
        if (Engine::Graphic* graphic = targetGraphics[i].Get()) TweenTo(*graphic, originalColors[i]);
}

void ColorUIAnim::TweenTo(Engine::Graphic& graphic, const Engine::Color& end) const {
    Engine::Graphic* g = &graphic;
    auto get = [g] { return g->GetColor(); };
    auto set = [g](const Engine::Color& c) { g->SetColor(c); };
    const Engine::Tween tween = isAlphaOnly ? Engine::Tweens::ToAlpha(get, set, end.a, duration)
                                            : Engine::Tweens::To(get, set, end, duration);
    tween.SetTarget(Engine::Ref<Engine::Object>(g)).SetUnscaledTime();
}

}  // namespace Velkin::UI
