// The shop's purchases: what a purchase writes, what it refuses, and how a purchase cut
// short between its two stores is settled on the next start.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "engine/storage/Stores.h"
#include "tests/velkin/Fixture.h"
#include "velkin/Common/TrackableValue.h"
#include "engine/render/MeshRenderer.h"
#include "velkin/Gameplay/CosmeticPaint.h"
#include "velkin/Gameplay/ShopRecord.h"

namespace {

using Velkin::Gameplay::ShopCategory;
using Velkin::Gameplay::ShopItem;
using Velkin::Gameplay::ShopRecord;
using BuyResult = ShopRecord::BuyResult;

ShopItem Item(std::string id, ShopCategory category, int price, int bit) {
    ShopItem item;
    item.id = std::move(id);
    item.category = category;
    item.price = price;
    item.bit = bit;
    return item;
}

class Shop : public VelkinTest::Fixture {
protected:
    Engine::Stores& Stores() { return runtime.GetService<Engine::Stores>(); }
    int Money() { return Stores().Preferences().LoadInt("Money", -1); }
    // The balance as the progression record holds it, saved as the record would save it.
    Velkin::Common::TrackableValue<float> balance{0};
    void Give(int money) {
        Stores().Preferences().SaveInt("Money", money);
        balance.SetValue(static_cast<float>(money));
    }
    ShopRecord record{runtime.GetService<Engine::Stores>()};
    const ShopItem jersey = Item("outfit-sunrise", ShopCategory::Outfit, 120, 1);
    const ShopItem plain = Item("outfit-classic", ShopCategory::Outfit, 0, 0);
};

TEST_F(Shop, ABuyTakesThePriceOnlyWhenTheMoneyCoversIt) {
    struct Case {
        int money;
        BuyResult result;
        int moneyAfter;
        bool owned;
    };
    for (const Case c : {Case{500, BuyResult::Bought, 380, true}, Case{120, BuyResult::Bought, 0, true},
                         Case{119, BuyResult::TooExpensive, 119, false}, Case{0, BuyResult::TooExpensive, 0, false}}) {
        SCOPED_TRACE(c.money);
        record.Clear();
        Give(c.money);
        EXPECT_EQ(record.Buy(jersey, balance), c.result);
        EXPECT_EQ(Money(), c.moneyAfter);
        EXPECT_EQ(balance.Value(), static_cast<float>(c.moneyAfter));
        EXPECT_EQ(record.Owns(jersey), c.owned);
        EXPECT_EQ(record.Spent(), c.owned ? 120 : 0);
    }
}

TEST_F(Shop, OwnedAndFreeItemsAreNotSoldAgain) {
    Give(1000);
    EXPECT_EQ(record.Buy(plain, balance), BuyResult::AlreadyOwned);
    EXPECT_EQ(record.Buy(jersey, balance), BuyResult::Bought);
    EXPECT_EQ(record.Buy(jersey, balance), BuyResult::AlreadyOwned);
    EXPECT_EQ(Money(), 880);
    const ShopItem unsavable = Item("broken", ShopCategory::Paper, 10, 31);
    Engine::LogCapture log;
    EXPECT_EQ(record.Buy(unsavable, balance), BuyResult::NotSaved);
    EXPECT_EQ(Money(), 880);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(Shop, WearingNeedsOwningAndTheCatalogDecidesWhatIsWorn) {
    Velkin::Gameplay::ShopCatalog catalog;
    catalog.items = {plain, jersey, Item("bike-mint", ShopCategory::Bike, 150, 9)};
    EXPECT_FALSE(record.Equip(jersey));
    EXPECT_EQ(record.Equipped(ShopCategory::Outfit, catalog), nullptr);
    Give(300);
    ASSERT_EQ(record.Buy(jersey, balance), BuyResult::Bought);
    EXPECT_TRUE(record.Equip(jersey));
    EXPECT_EQ(record.Equipped(ShopCategory::Outfit, catalog), &catalog.items[1]);
    EXPECT_TRUE(record.Equip(plain));  // the plain look is stored as none
    EXPECT_EQ(record.EquippedBit(ShopCategory::Outfit), -1);

    // A save naming an item of another category, one not owned, or one the catalog dropped
    // shows the plain look.
    for (const int stored : {9 + 1, 3 + 1, 20 + 1}) {
        Stores().Save().SaveInt(ShopRecord::EquippedKey(ShopCategory::Outfit), stored);
        EXPECT_EQ(record.Equipped(ShopCategory::Outfit, catalog), nullptr) << stored;
    }
}

// A kill between the two stores: the save says bought, the preferences were not charged.
TEST_F(Shop, APurchaseCutShortIsChargedOnceOnTheNextStart) {
    Give(200);
    const std::pair<std::string_view, int> bought[] = {{ShopRecord::kOwnedKey, 1 << jersey.bit},
                                                       {ShopRecord::kSpentKey, jersey.price}};
    ASSERT_TRUE(Stores().Save().SaveIntsTogether(bought));

    record.Settle(&balance);
    EXPECT_EQ(Money(), 80);
    EXPECT_EQ(balance.Value(), 80.0f);
    record.Settle(&balance);  // settled once only
    EXPECT_EQ(Money(), 80);
    EXPECT_TRUE(record.Owns(jersey));
}

TEST_F(Shop, SettlingNeverGoesBelowZeroNorRefunds) {
    Give(50);  // spent elsewhere meanwhile: the charge still owed is larger than the balance
    const std::pair<std::string_view, int> bought[] = {{ShopRecord::kOwnedKey, 1 << jersey.bit},
                                                       {ShopRecord::kSpentKey, jersey.price}};
    ASSERT_TRUE(Stores().Save().SaveIntsTogether(bought));
    record.Settle(nullptr);
    EXPECT_EQ(Money(), 0);

    // The save reset while the preferences kept their charge: nothing comes back.
    record.Clear();
    Stores().Preferences().SaveInt(ShopRecord::kChargedKey, 400);
    Give(10);
    record.Settle(&balance);
    EXPECT_EQ(Money(), 10);
    EXPECT_EQ(Stores().Preferences().LoadInt(ShopRecord::kChargedKey, -1), 0);
}

// What is worn shows on every painted part of its category as the part starts; the rest
// keeps its authored colours.
TEST_F(Shop, TheWornItemPaintsItsCategorysParts) {
    UseContent({{"resources/ShopCatalog.json", R"({"type": "ShopCatalog", "items": [
        {"id": "outfit-sunrise", "category": "Outfit", "price": 120, "bit": 1, "color": [1, 0.5, 0, 1], "accent": [1, 1, 0, 1]}]})"}});
    const auto paintedRenderer = [&](ShopCategory category) -> Engine::MeshRenderer& {
        Engine::SceneObject& object = scene->CreateObject("Part");
        object.SetActive(false);
        auto& renderer = object.AddComponent<Engine::MeshRenderer>();
        renderer.parts.resize(3);  // white
        auto& paint = object.AddComponent<Velkin::Gameplay::CosmeticPaint>();
        paint._category = category;
        paint._main = {0, 7};  // an index past the parts is ignored
        paint._accent = {2};
        object.SetActive(true);
        Frames(1);
        return renderer;
    };
    EXPECT_EQ(paintedRenderer(ShopCategory::Outfit).parts[0].color, Engine::Color::White()) << "nothing worn yet";
    Give(200);
    ASSERT_EQ(record.Buy(jersey, balance), BuyResult::Bought);
    ASSERT_TRUE(record.Equip(jersey));
    const Engine::MeshRenderer& worn = paintedRenderer(ShopCategory::Outfit);
    EXPECT_EQ(worn.parts[0].color, Engine::Color(1, 0.5f, 0, 1));
    EXPECT_EQ(worn.parts[1].color, Engine::Color::White());
    EXPECT_EQ(worn.parts[2].color, Engine::Color(1, 1, 0, 1));
    EXPECT_EQ(paintedRenderer(ShopCategory::Bike).parts[0].color, Engine::Color::White()) << "another category";
}

}  // namespace
