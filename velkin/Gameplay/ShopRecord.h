#pragma once

#include "velkin/Common/TrackableValue.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Gameplay/ShopCatalog.h"
#include "velkin/Utilities/SmartScript.h"

namespace Engine {
class Stores;
}

namespace Velkin::Gameplay {

// The shop's part of the save. Save store: "ShopOwned" (the owned items' bits),
// "ShopSpent" (money spent in all) and "ShopEquippedOutfit", "ShopEquippedBike",
// "ShopEquippedPaper" (the worn item's bit + 1; 0 or missing: the plain look). Stored
// preferences, beside "Money": "ShopCharged", the part of ShopSpent already taken from it.
//
// A purchase is two transactions in two files: first the item and the spending in the
// save (from then on it is bought), then the money and the charge in the preferences. A
// kill between them leaves ShopSpent above ShopCharged, and Settle charges the rest on the
// next start: never twice, never below zero, the item never lost.
class ShopRecord {
public:
    static constexpr const char* kOwnedKey = "ShopOwned";
    static constexpr const char* kSpentKey = "ShopSpent";
    static constexpr const char* kChargedKey = "ShopCharged";
    static const char* EquippedKey(ShopCategory category);

    enum class BuyResult { Bought, AlreadyOwned, TooExpensive, NotSaved };

    explicit ShopRecord(Engine::Stores& stores) : stores_(stores) {}

    // Free items are owned from the start.
    bool Owns(const ShopItem& item) const;
    int OwnedBits() const;
    int Spent() const;
    // The worn item's bit, or -1 for the plain look.
    int EquippedBit(ShopCategory category) const;
    // The worn item of the catalog; null for the plain look or an item the catalog lost.
    const ShopItem* Equipped(ShopCategory category, const ShopCatalog& catalog) const;

    // Buys with `money` (the progression record's balance, which is told the new value
    // after the stores have it), when it covers the price.
    BuyResult Buy(const ShopItem& item, Common::TrackableValue<float>& money);
    // Wearing needs owning; false otherwise.
    bool Equip(const ShopItem& item);
    // Charges what a purchase cut short by a crash recorded but did not take; `money`
    // (when given) hears the new balance.
    void Settle(Common::TrackableValue<float>* money);
    // Forgets every purchase and choice (a progress reset).
    void Clear();

private:
    Engine::Stores& stores_;
};

// Placed in every scene that shows or spends money: settles a purchase a crash cut short
// before anything reads the balance.
class SettleShopPurchases : public Utilities::SmartScript {
public:
    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnCreated() override;
};

}  // namespace Velkin::Gameplay
