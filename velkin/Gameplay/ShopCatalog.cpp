#include "velkin/Gameplay/ShopCatalog.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin::Gameplay {

void ShopItem::Describe(Engine::StructFields<ShopItem>& fields) {
    fields.Field("id", &ShopItem::id)
        .Field("name", &ShopItem::name)
        .Field("category", &ShopItem::category)
        .Field("price", &ShopItem::price)
        .Field("bit", &ShopItem::bit)
        .Field("color", &ShopItem::color)
        .Field("accent", &ShopItem::accent);
}

void ShopCatalog::Describe(Engine::TypeBuilder& type) { type.Field("items", &ShopCatalog::items); }

std::vector<const ShopItem*> ShopCatalog::InCategory(ShopCategory category) const {
    std::vector<const ShopItem*> found;
    for (const ShopItem& item : items)
        if (item.category == category) found.push_back(&item);
    return found;
}

const ShopItem* ShopCatalog::ByBit(int bit) const {
    for (const ShopItem& item : items)
        if (item.bit == bit) return &item;
    return nullptr;
}

const ShopItem* ShopCatalog::ById(std::string_view id) const {
    for (const ShopItem& item : items)
        if (item.id == id) return &item;
    return nullptr;
}

}  // namespace Velkin::Gameplay
