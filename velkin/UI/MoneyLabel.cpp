/*
 * Feeds the label from the progression record's Money, naming the record as its owner, or returns
 * null when there is no record.
 */
#include "velkin/UI/MoneyLabel.h"

#include "engine/core/TypeRegistry.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Utilities/LazySugar.h"

namespace Velkin::UI {

Common::TrackableValue<float>* MoneyLabel::FindTrackable() {
    auto* db = Utilities::LazySugar::FindLazy<Databases::GameProgressionDatabase>();
    if (!db) return nullptr;
    SetTrackableOwner(db);
    return &db->Money;
}

// Halves go to the even neighbour: 12.5 reads "12$" and 13.5 reads "14$".
std::string MoneyLabel::ValueToText(const float& value) {
    return NumberText::Rounded(value) + (_useDollarPostfix ? "$" : "");
}

void MoneyLabel::Describe(Engine::TypeBuilder& type) {
    TrackableValueUI::Describe(type);
    type.Field("_useDollarPostfix", &MoneyLabel::_useDollarPostfix);
}

}  // namespace Velkin::UI
