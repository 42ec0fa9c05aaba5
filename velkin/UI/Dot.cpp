#include "velkin/UI/Dot.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/Utilities/ActivationSugar.h"
#include "velkin/Animations/TweenSugar.h"

namespace Velkin::UI {

using Utilities::ActivationSugar;

void Dot::OnStart() { _timeSinceStart = Engine::Runtime::Current().GetTime().GameTime(); }

void Dot::SetIsFilled(bool value) {
    Engine::SceneObject* shown = value ? _onBody.Get() : _offBody.Get();
    Engine::SceneObject* hidden = value ? _offBody.Get() : _onBody.Get();
    ActivationSugar::On(shown);
    ActivationSugar::Off(hidden);
    const float now = Engine::Runtime::Current().GetTime().GameTime();
    // Started at 5.0, a write at 5.05 only swaps the bodies, while one at 5.2 also punches.
    if (shown && now - _timeSinceStart >= 0.1f) Utilities::TweenSugar::PunchUI(shown->GetTransform());
}

void Dot::Describe(Engine::TypeBuilder& type) {
    type.Field("_onBody", &Dot::_onBody).Field("_offBody", &Dot::_offBody);
}

}  // namespace Velkin::UI
