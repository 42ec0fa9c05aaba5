#include "velkin/UI/RoundnessUIAnim.h"

#include "engine/core/Error.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"

namespace Velkin::UI {

void RoundnessUIAnim::Describe(Engine::TypeBuilder& type) {
    UIAnim::Describe(type);
    type.Field("to", &RoundnessUIAnim::to)
        .Field("targets", &RoundnessUIAnim::targets)
        .Field("originalRadius", &RoundnessUIAnim::originalRadius);
}

void RoundnessUIAnim::OnCreated() {
    // The first image stands for the whole list, so an empty first slot throws even if later ones
    // are filled.
    const Engine::CanvasImage* first = targets.empty() ? nullptr : targets.front().Get();
    if (!first) throw Engine::Error("RoundnessUIAnim on '" + GetSceneObject().Name() + "' needs a target image first in its list");
    originalRadius = first->CornerRadii();
}

void RoundnessUIAnim::Positive() { AnimateAll(to); }

// Every image returns to this one radius, the x corner of the first, whatever it started with.
void RoundnessUIAnim::Negative() { AnimateAll(originalRadius.x); }

void RoundnessUIAnim::AnimateAll(float radius) const {
    for (const auto& ref : targets) {
        Engine::CanvasImage* image = ref.Get();
        if (!image) continue;
        Engine::Tweens::To([image] { return image->CornerRadii().x; }, [image](float r) { image->SetCornerRadius(r); },
                           radius, duration)
            .SetTarget(Engine::Ref<Engine::Object>(image))
            .SetUnscaledTime();
    }
}

}  // namespace Velkin::UI
