#include "velkin/Gameplay/LevelEffects.h"

#include "velkin/Utilities/ActivationSugar.h"

void LevelEffects::OnGameWin() { Velkin::Utilities::ActivationSugar::On(_winEffect.Get()); }

void LevelEffects::OnGameLose() { Velkin::Utilities::ActivationSugar::On(_loseEffect.Get()); }
