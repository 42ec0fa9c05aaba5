/*
 * Fills the banner's label on start from the count of passed levels; a later change of that count
 * does not refresh it.
 */
#include "velkin/Gameplay/LevelEnter.h"

#include <string>

#include "engine/core/TypeRegistry.h"
#include "velkin/Databases/GameProgressionDatabase.h"

void LevelEnter::OnStart() {
    const int passed = Find<Velkin::Databases::GameProgressionDatabase>(false)->PassedLevels.Value();
    // The level being played is one past those passed: 0 passed shows "LEVEL 1".
    if (auto* label = _currentLevelTxt.Get()) label->SetText("LEVEL " + std::to_string(passed + 1));
}

void LevelEnter::Describe(Engine::TypeBuilder& type) { type.Field("_currentLevelTxt", &LevelEnter::_currentLevelTxt); }
