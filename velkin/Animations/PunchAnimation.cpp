#include "velkin/Animations/PunchAnimation.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "velkin/Animations/TweenSugar.h"

namespace Velkin {

void PunchAnimation::Describe(Engine::TypeBuilder& type) {
    DAnimation::Describe(type);
    type.Field("_isPunchUI", &PunchAnimation::_isPunchUI)
        .Field("_vibratio", &PunchAnimation::_vibratio)
        .Field("_elasity", &PunchAnimation::_elasity);
}

Engine::Tween PunchAnimation::CreateTween() {
    // The preset brings its own length; the base still sets this animation's ease on it.
    if (_isPunchUI) return Utilities::TweenSugar::PunchUI(Target());
    const float amount = CalculatedTo();
    return Engine::Tweens::PunchScale(Target(), glm::vec3(1) * amount, CalculatedDuration(), _vibratio, _elasity);
}

}  // namespace Velkin
