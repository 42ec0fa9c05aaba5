#include "velkin/UI/SizeUIAnim.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"

namespace Velkin::UI {

void SizeUIAnim::Describe(Engine::TypeBuilder& type) {
    UIAnim::Describe(type);
    type.Field("from", &SizeUIAnim::from).Field("to", &SizeUIAnim::to).Field("_isRelative", &SizeUIAnim::_isRelative);
}

void SizeUIAnim::Positive() { Engine::Tweens::Scale(GetTransform(), to, duration).SetRelative(_isRelative).SetUnscaledTime(); }

void SizeUIAnim::Negative() { Engine::Tweens::Scale(GetTransform(), from, duration).SetRelative(_isRelative).SetUnscaledTime(); }

}  // namespace Velkin::UI
