#include <gtest/gtest.h>

#include "tests/velkin/UI/ButtonFixture.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/UI/PurchaseButton.h"
#include "velkin/Databases/CommonLazyFacade.h"

using namespace Velkin::UI;

namespace VelkinTest {
namespace {

class PurchaseButtons : public ButtonFixture {
protected:
    PurchaseButtons() {
        Money().Value();  // the first read loads the stored balance; later writes stick
    }
    static Velkin::Common::TrackableValue<float>& Money() { return Velkin::Utilities::CommonLazyFacade::_db()->Money; }

    // The balance is written before the button exists, so its first check already uses that amount
    // and tests can read the state straight after this returns. The labels are also kept in the
    // fixture, and a second call overwrites both pointers.
    PurchaseButton& Make(float cost, float money) {
        Money().SetValue(money);
        Engine::SceneObject& object = Image("Shop", canvas, {100, 100}).GetSceneObject();
        price = &Element("Price", object, {0, 0}).AddComponent<Engine::CanvasText>();
        extra = &Element("Extra", canvas, {300, 300}).AddComponent<Engine::CanvasText>();
        return Add<PurchaseButton>(object, [&](PurchaseButton& b) {
            b.priceLabel = price;
            b.otherActivityAssociatedLabels = {extra};
            b._disabledAlpha = 0.5f;
            b._cost = cost;
        });
    }
    Engine::CanvasText* price = nullptr;
    Engine::CanvasText* extra = nullptr;
};

TEST_F(PurchaseButtons, InteractiveExactlyWhileTheMoneyCoversTheCost) {
    struct Case {
        float money;
        bool interactive;
    };
    // Equal money is enough: 100 against a cost of 100 is interactive, 99.99 is not.
    for (const Case c : {Case{100, true}, Case{99.99f, false}, Case{250, true}, Case{0, false}}) {
        SCOPED_TRACE(c.money);
        PurchaseButton& button = Make(100, c.money);
        EXPECT_EQ(button.IsInteractive(), c.interactive);
        EXPECT_FLOAT_EQ(extra->Alpha(), c.interactive ? 1.0f : 0.5f);
        EXPECT_FLOAT_EQ(button.Get<Engine::CanvasImage>()->Alpha(), c.interactive ? 1.0f : 0.5f);
        Engine::DestroyImmediate(button.GetSceneObject());
    }
}

TEST_F(PurchaseButtons, FollowsTheMoneyWhileEnabled) {
    PurchaseButton& button = Make(100, 50);
    Money().SetValue(120);
    EXPECT_TRUE(button.IsInteractive());
    Money().SetValue(20);
    EXPECT_FALSE(button.IsInteractive());

    button.SetEnabled(false);
    Money().SetValue(500);
    EXPECT_FALSE(button.IsInteractive()) << "a disabled button does not listen";
    button.SetEnabled(true);
    EXPECT_TRUE(button.IsInteractive()) << "enabling checks once with the current money";
}

TEST_F(PurchaseButtons, TheCostIsShownRoundedAndRecheckedOnlyWithTheNextChangeOfMoney) {
    PurchaseButton& button = Make(100, 150);
    button.SetCost(200.5f);
    // 200.5 lies midway between 200 and 201 and shows as 200, but Cost() keeps the half. The money
    // of 150 no longer covers it, yet the state waits for the write of 151 below.
    EXPECT_EQ(price->Text(), "200$") << "halves go to the even neighbour";
    EXPECT_FLOAT_EQ(button.Cost(), 200.5f);
    EXPECT_TRUE(button.IsInteractive()) << "left as it was";

    Money().SetValue(151);
    EXPECT_FALSE(button.IsInteractive());
    button.SetCost(100);
    EXPECT_EQ(price->Text(), "100$");
}

TEST_F(PurchaseButtons, TheAssociatedLabelsAreSetOnEveryCheckTheButtonOnlyOnAChange) {
    PurchaseButton& button = Make(100, 20);
    Engine::CanvasImage& face = *button.Get<Engine::CanvasImage>();
    // 0.8 is neither the full alpha of 1 nor the disabled 0.5, so it shows who writes. Going from
    // 20 to 30 money leaves the button unaffordable: its own image keeps 0.8 while the label is
    // set back to 0.5.
    face.SetAlpha(0.8f);
    extra->SetAlpha(0.8f);
    Money().SetValue(30);
    EXPECT_FLOAT_EQ(face.Alpha(), 0.8f);
    EXPECT_FLOAT_EQ(extra->Alpha(), 0.5f);
}

}  // namespace
}  // namespace VelkinTest
