/*
 * Turns the record's PassedLevels into text: 4 passed gives "5", and a missing record counts as 0
 * passed, giving "1".
 */
#include "velkin/UI/LevelLabel.h"

#include "engine/core/ContentNumbers.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Utilities/LazySugar.h"

namespace Velkin::UI {

std::string LevelLabel::GetText() {
    auto* db = Utilities::LazySugar::FindLazy<Databases::GameProgressionDatabase>();
    const int passed = db ? db->PassedLevels.Value() : 0;
    return std::to_string(Engine::NextCount(passed));
}

}  // namespace Velkin::UI
