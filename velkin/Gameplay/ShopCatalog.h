#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Utils/SingletonData.h"

namespace Velkin::Gameplay {

// What a cosmetic dresses: the rider's clothes, the bike's frame, the thrown papers.
enum class ShopCategory { Outfit = 0, Bike = 1, Paper = 2 };
inline constexpr int kShopCategoryCount = 3;

// One thing the shop sells. Looks only: nothing here reaches play.
struct ShopItem {
    std::string id;    // "outfit-red"; names the item in the progress report
    std::string name;  // "Red Jersey", on the shop's card
    ShopCategory category = ShopCategory::Outfit;
    int price = 0;     // 0: owned from the start (each category's plain look)
    // The item's place in the save's owned set: unique, 0..30, never reused once shipped,
    // so a save keeps meaning the same items when the catalog grows.
    int bit = 0;
    Engine::Color color;          // the main paint
    Engine::Color accent;         // a second paint (trim, stripe, print)

    static void Describe(Engine::StructFields<ShopItem>& fields);
};

// The shop's catalog, content/resources/ShopCatalog.json.
class ShopCatalog : public Utilities::SingletonData<ShopCatalog> {
public:
    std::vector<ShopItem> items;

    static void Describe(Engine::TypeBuilder& type);

    // The category's items in catalog order.
    std::vector<const ShopItem*> InCategory(ShopCategory category) const;
    const ShopItem* ByBit(int bit) const;
    const ShopItem* ById(std::string_view id) const;
};

}  // namespace Velkin::Gameplay

template <>
inline constexpr std::array<std::string_view, 3> Engine::kEnumNames<Velkin::Gameplay::ShopCategory> = {"Outfit", "Bike",
                                                                                                      "Paper"};
