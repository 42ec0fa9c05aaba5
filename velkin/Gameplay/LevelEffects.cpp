/*
 * Switches on the matching effect when the game-state callback for a win or a loss arrives;
 * content fills both references through the keys in Describe.
 */
#include "velkin/Gameplay/LevelEffects.h"

#include "engine/core/TypeRegistry.h"
#include "velkin/Utilities/ActivationSugar.h"

void LevelEffects::OnGameWin() { Velkin::Utilities::ActivationSugar::On(_winEffect.Get()); }

void LevelEffects::OnGameLose() { Velkin::Utilities::ActivationSugar::On(_loseEffect.Get()); }

void LevelEffects::Describe(Engine::TypeBuilder& type) {
    type.Field("_winEffect", &LevelEffects::_winEffect).Field("_loseEffect", &LevelEffects::_loseEffect);
}
