#include "velkin/Gameplay/Hand.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/Gameplay/GameplaySettings.h"
#include "velkin/Utilities/ActivationSugar.h"

namespace Velkin::Gameplay {

using Utilities::ActivationSugar;

void Hand::Describe(Engine::TypeBuilder& type) {
    type.Field("animator", &Hand::animator)
        .Field("papersRoot", &Hand::papersRoot)
        .Field("paper", &Hand::paper)
        .Field("paperAir", &Hand::paperAir)
        .Field("_attackDip", &Hand::_attackDip)
        .Field("_dipRate", &Hand::_dipRate)
        .Method("ThrowPaper", &Hand::ThrowPaper)
        .Method("TakeNewPaper", &Hand::TakeNewPaper);
}

void Hand::OnStart() {
    const GameplaySettings* settings = GameplaySettings::Instance();
    const bool air = settings && settings->paperAir;
    ActivationSugar::Off(air ? paper.Get() : paperAir.Get());
    ActivationSugar::On(air ? paperAir.Get() : paper.Get());
    _slowMotion = Find<SlowMotionController>();
}

void Hand::OnUpdate() {
    const SlowMotionController* slowMotion = _slowMotion.Get();
    const glm::vec3 wanted = slowMotion && slowMotion->IsGreying() ? _attackDip : glm::vec3(0);
    if (wanted == _dipApplied) return;
    const Engine::Time& time = Engine::Runtime::Current().GetTime();
    if (time.TimeScale() <= 0.0f) return;  // paused: the dip goes on where it stopped
    const float dt = time.UnscaledDeltaTime();
    const glm::vec3 step = glm::mix(_dipApplied, wanted, std::min(dt * _dipRate, 1.0f));
    // Relative to wherever the rider put the hand: only the dip itself is this component's.
    const glm::vec3 next = glm::distance(step, wanted) < 1e-3f ? wanted : step;
    Engine::Transform& transform = GetTransform();
    transform.SetLocalPosition(transform.LocalPosition() - _dipApplied + next);
    _dipApplied = next;
}

void Hand::ThrowPaper() {
    animator->SetTrigger("Attack");
    // Hides the root, not a model, so the choice made in OnStart survives every throw.
    ActivationSugar::Off(papersRoot.Get());
}

void Hand::TakeNewPaper() { ActivationSugar::On(papersRoot.Get()); }

}  // namespace Velkin::Gameplay
