#include "velkin/Gameplay/ShopRecord.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "velkin/Databases/CommonLazyFacade.h"
#include "engine/storage/Stores.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Utilities/DMath.h"

namespace Velkin::Gameplay {

namespace {

constexpr const char* kMoneyKey = Databases::GameProgressionDatabase::kMoneyKey;

bool ValidBit(int bit) { return bit >= 0 && bit <= 30; }

}  // namespace

const char* ShopRecord::EquippedKey(ShopCategory category) {
    switch (category) {
        case ShopCategory::Outfit: return "ShopEquippedOutfit";
        case ShopCategory::Bike: return "ShopEquippedBike";
        case ShopCategory::Paper: return "ShopEquippedPaper";
    }
    return "ShopEquippedOutfit";
}

int ShopRecord::OwnedBits() const { return stores_.Save().LoadInt(kOwnedKey, 0); }

int ShopRecord::Spent() const { return stores_.Save().LoadInt(kSpentKey, 0); }

bool ShopRecord::Owns(const ShopItem& item) const {
    if (item.price <= 0) return true;
    return ValidBit(item.bit) && (OwnedBits() & (1 << item.bit)) != 0;
}

int ShopRecord::EquippedBit(ShopCategory category) const {
    const int stored = stores_.Save().LoadInt(EquippedKey(category), 0);
    return ValidBit(stored - 1) ? stored - 1 : -1;
}

const ShopItem* ShopRecord::Equipped(ShopCategory category, const ShopCatalog& catalog) const {
    const int bit = EquippedBit(category);
    const ShopItem* item = bit < 0 ? nullptr : catalog.ByBit(bit);
    // A save edited by hand, or an item since dropped: the plain look.
    if (!item || item->category != category || !Owns(*item)) return nullptr;
    return item;
}

ShopRecord::BuyResult ShopRecord::Buy(const ShopItem& item, Common::TrackableValue<float>& money) {
    if (Owns(item)) return BuyResult::AlreadyOwned;
    if (!ValidBit(item.bit)) {
        Engine::Log::Error("The shop item '" + item.id + "' has bit " + std::to_string(item.bit) +
                           ", which a save cannot hold (0 to 30): it cannot be bought.");
        return BuyResult::NotSaved;
    }
    const int balance = Utilities::DMath::Round(money.Value());
    if (balance < item.price) return BuyResult::TooExpensive;
    Settle(&money);  // a charge still owed is taken before this one is weighed
    const int settled = Utilities::DMath::Round(money.Value());
    if (settled < item.price) return BuyResult::TooExpensive;

    const int spent = Spent() + item.price;
    const std::pair<std::string_view, int> bought[] = {{kOwnedKey, OwnedBits() | (1 << item.bit)}, {kSpentKey, spent}};
    if (!stores_.Save().SaveIntsTogether(bought)) return BuyResult::NotSaved;
    const int charged = stores_.Preferences().LoadInt(kChargedKey, 0) + item.price;
    const std::pair<std::string_view, int> paid[] = {{kMoneyKey, settled - item.price}, {kChargedKey, charged}};
    stores_.Preferences().SaveIntsTogether(paid);  // failing, the next Settle charges it
    money.SetValue(static_cast<float>(settled - item.price));
    return BuyResult::Bought;
}

bool ShopRecord::Equip(const ShopItem& item) {
    if (!Owns(item)) return false;
    stores_.Save().SaveInt(EquippedKey(item.category), item.price <= 0 ? 0 : item.bit + 1);
    return true;
}

void ShopRecord::Settle(Common::TrackableValue<float>* money) {
    const int spent = Spent();
    const int charged = stores_.Preferences().LoadInt(kChargedKey, 0);
    if (spent == charged) return;
    if (spent < charged) {
        // The save was reset while the preferences kept their charge: nothing is owed.
        stores_.Preferences().SaveInt(kChargedKey, spent);
        return;
    }
    const int balance = money ? Utilities::DMath::Round(money->Value()) : stores_.Preferences().LoadInt(kMoneyKey, 0);
    const int next = std::max(0, balance - (spent - charged));
    const std::pair<std::string_view, int> paid[] = {{kMoneyKey, next}, {kChargedKey, spent}};
    if (!stores_.Preferences().SaveIntsTogether(paid)) return;
    if (money) money->SetValue(static_cast<float>(next));
}

void ShopRecord::Clear() {
    stores_.Save().DeleteKey(kOwnedKey);
    stores_.Save().DeleteKey(kSpentKey);
    for (int c = 0; c < kShopCategoryCount; ++c) stores_.Save().DeleteKey(EquippedKey(static_cast<ShopCategory>(c)));
    stores_.Preferences().DeleteKey(kChargedKey);
}

void SettleShopPurchases::OnCreated() {
    SmartScript::OnCreated();
    Engine::Stores* stores = Engine::Runtime::Current().FindService<Engine::Stores>();
    if (!stores) return;
    Databases::GameProgressionDatabase* db = Utilities::CommonLazyFacade::_db();
    ShopRecord(*stores).Settle(db ? &db->Money : nullptr);
}

}  // namespace Velkin::Gameplay
