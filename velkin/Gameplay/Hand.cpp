/*
 * Shows the model of the paper in use and hides the held paper from each throw until TakeNewPaper
 * is called through its registered name.
 */
#include "velkin/Gameplay/Hand.h"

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
        .Method("ThrowPaper", &Hand::ThrowPaper)
        .Method("TakeNewPaper", &Hand::TakeNewPaper);
}

void Hand::OnStart() {
    const GameplaySettings* settings = GameplaySettings::Instance();
    // Without settings the ordinary paper is shown.
    const bool air = settings && settings->paperAir;
    ActivationSugar::Off(air ? paper.Get() : paperAir.Get());
    ActivationSugar::On(air ? paperAir.Get() : paper.Get());
}

void Hand::ThrowPaper() {
    animator->SetTrigger("Attack");
    // Hides the root, not a model, so the choice made in OnStart survives every throw.
    ActivationSugar::Off(papersRoot.Get());
}

void Hand::TakeNewPaper() { ActivationSugar::On(papersRoot.Get()); }

}  // namespace Velkin::Gameplay
