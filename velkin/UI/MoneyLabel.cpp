#include "velkin/UI/MoneyLabel.h"

#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Utilities/LazySugar.h"

namespace Velkin::UI {

Common::TrackableValue<float>* MoneyLabel::FindTrackable() {
    auto* db = Utilities::LazySugar::FindLazy<Databases::GameProgressionDatabase>();
    if (!db) return nullptr;
    SetTrackableOwner(db);
    return &db->Money;
}

std::string MoneyLabel::ValueToText(const float& value) {
    return NumberText::Rounded(value) + (_useDollarPostfix ? "$" : "");
}

}  // namespace Velkin::UI
