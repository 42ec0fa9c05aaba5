// Buttons: DButton's pointer events and interactivity, listeners, and the sprite button.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/velkin/UI/ButtonFixture.h"
#include "velkin/UI/ButtonListener.h"
#include "velkin/UI/SpriteButton.h"

using namespace Velkin::UI;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace VelkinTest {
namespace {

using Buttons = ButtonFixture;

TEST_F(Buttons, ATapRaisesEnterDownUpAndClickAndLeavingRaisesExit) {
    std::vector<std::string> journal;
    Journal(Button(), journal);
    // No move comes first: the press is also what brings the pointer onto the button, so
    // MouseEnter precedes PointerDown.
    Tap();
    MoveTo(kOffButton);
    EXPECT_THAT(journal, ElementsAre("MouseEnter", "PointerDown", "PointerUp", "Clicked", "MouseExit"));
}

TEST_F(Buttons, ClickOnPointerDownClicksAtThePressAndNotAgainAtTheRelease) {
    std::vector<std::string> journal;
    DButton& button = Button();
    button.SetPointerDownAsClick();
    Journal(button, journal);
    Press();
    EXPECT_THAT(journal, ElementsAre("MouseEnter", "PointerDown", "Clicked"));
    Release();
    EXPECT_THAT(journal, ElementsAre("MouseEnter", "PointerDown", "Clicked", "PointerUp"));
}

TEST_F(Buttons, ANonInteractiveButtonRaisesNoneOfItsEvents) {
    std::vector<std::string> journal;
    DButton& button = Button();
    Journal(button, journal);
    button.SetIsInteractive(false);
    Tap();
    MoveTo(kOffButton);
    EXPECT_THAT(journal, IsEmpty());

    button.SetIsInteractive(true);
    Press();
    // The flag goes off between press and release, so the PointerUp and the click that would
    // complete the tap are both held back.
    button.SetIsInteractive(false);
    Release();
    EXPECT_THAT(journal, ElementsAre("MouseEnter", "PointerDown")) << "not even the release of a press it heard";
}

TEST_F(Buttons, SwitchingInteractivityDimsTheActiveGraphicsOnlyWhenTheFlagChanges) {
    DButton& button = Button([](DButton& b) { b._disabledAlpha = 0.4f; });
    Engine::CanvasImage& own = *button.Get<Engine::CanvasImage>();
    Engine::CanvasImage& child = Image("Child", button.GetSceneObject(), {100, 100});
    Engine::CanvasImage& hidden = Image("Hidden", button.GetSceneObject(), {100, 100});
    hidden.GetSceneObject().SetActive(false);

    button.SetIsInteractive(false);
    EXPECT_FLOAT_EQ(own.Alpha(), 0.4f);
    EXPECT_FLOAT_EQ(child.Alpha(), 0.4f);
    EXPECT_FLOAT_EQ(hidden.Alpha(), 1.0f) << "switched off at that moment";

    // 0.9 is a marker: had the repeated call below done its work again, the child would be back at
    // 0.4.
    child.SetAlpha(0.9f);
    button.SetIsInteractive(false);
    EXPECT_FLOAT_EQ(child.Alpha(), 0.9f) << "the second write changes nothing";

    button.SetIsInteractive(true);
    EXPECT_FLOAT_EQ(own.Alpha(), 1.0f);
    // Switching on writes full alpha and does not bring back the 0.9 set before.
    EXPECT_FLOAT_EQ(child.Alpha(), 1.0f);
    EXPECT_TRUE(button.IsInteractive());

    // With the button itself hidden, its child counts as inactive too and is passed over, while
    // the button's own image is still dimmed.
    button.GetSceneObject().SetActive(false);
    button.SetIsInteractive(false);
    EXPECT_FLOAT_EQ(own.Alpha(), 0.4f) << "its own graphics even while it is hidden";
    EXPECT_FLOAT_EQ(child.Alpha(), 1.0f) << "not what is hidden with it";
}

// Counts the clicks it hears.
class CountingListener : public ButtonListener {
public:
    int clicks = 0;
    // Lets a test see which button the listener found; null when there is none.
    DButton* Seen() const { return Button(); }

protected:
    void OnClick() override { ++clicks; }
};

TEST_F(Buttons, AListenerHearsEachClickOnceAndOnlyWhileEnabled) {
    DButton& button = Button();
    auto& listener = button.GetSceneObject().AddComponent<CountingListener>();
    EXPECT_EQ(listener.Seen(), &button);
    Tap();
    EXPECT_EQ(listener.clicks, 1);

    listener.SetEnabled(false);
    Tap();
    EXPECT_EQ(listener.clicks, 1);

    listener.SetEnabled(true);
    // Switching the object off and on makes the listener subscribe again. If the old subscription
    // had survived, the tap below would count twice and give 3.
    button.GetSceneObject().SetActive(false);
    button.GetSceneObject().SetActive(true);
    Tap();
    EXPECT_EQ(listener.clicks, 2) << "re-enabling never subscribes twice";
}

TEST_F(Buttons, AListenerWithoutAButtonSaysSoAndHearsNothing) {
    Engine::LogCapture log;
    auto& listener = Image("Plain", canvas, {100, 100}).GetSceneObject().AddComponent<CountingListener>();
    // The tap lands on an object without a button, so the count has to stay at 0.
    Tap();
    EXPECT_THAT(log.Errors(), ElementsAre("'Plain' has a click listener but no DButton"));
    EXPECT_EQ(listener.clicks, 0);
    EXPECT_EQ(listener.Seen(), nullptr);
}

class SpriteButtons : public ButtonFixture {
protected:
    // A button whose face sits 20 px above its shadow, with a caption on the face's place.
    SpriteButton& Make(bool withCaption) {
        Engine::SceneObject& object = Element("Sprite", canvas, {100, 100});
        Engine::SceneObject& shadow = Image("Shadow", object, {0, 0}).GetSceneObject();
        Engine::SceneObject& face = Image("Face", object, {0, 20}).GetSceneObject();
        Engine::SceneObject* caption = nullptr;
        if (withCaption) {
            caption = &Element("Caption", object, {0, 20});
            caption->AddComponent<Engine::CanvasText>().SetText("Go");
        }
        // The rects are assigned before the button's creation hook runs, so it can take its
        // pressed and released positions from them. Only `text` is set for a caption; the button
        // fills textRect itself.
        return Add<SpriteButton>(object, [&](SpriteButton& b) {
            b.background = shadow.GetComponent<Engine::RectTransform>();
            b.foreground = face.GetComponent<Engine::RectTransform>();
            if (caption) b.text = caption->GetComponent<Engine::CanvasText>();
        });
    }
    static glm::vec2 At(const Engine::Ref<Engine::RectTransform>& rect) { return rect->AnchoredPosition(); }
};

TEST_F(SpriteButtons, PressingDropsTheFaceAndCaptionOntoTheShadowAndReleasingRestoresThem) {
    for (bool withCaption : {false, true}) {
        SCOPED_TRACE(withCaption ? "with caption" : "without caption");
        SpriteButton& button = Make(withCaption);
        // Positions are in canvas units, two to a pixel, so the face 20 pixels up rests at 40 and
        // drops to the shadow's 0.
        EXPECT_EQ(button.releasePosition, glm::vec3(0, 40, 0));
        EXPECT_EQ(button.pressPosition, glm::vec3(0, 0, 0));

        // At rest the face covers 120 to 220 in y and the shadow 100 to 200, so this point is on
        // the shadow alone. Pressing hides the shadow but drops the face over the same point, so
        // the release still meets the button.
        Press({110, 110});
        EXPECT_EQ(At(button.foreground), glm::vec2(0, 0));
        EXPECT_FALSE(button.background->GetSceneObject().ActiveSelf());
        if (withCaption) {
            EXPECT_EQ(At(button.textRect), glm::vec2(0, 0));
        }

        Release({110, 110});
        EXPECT_EQ(At(button.foreground), glm::vec2(0, 40));
        EXPECT_TRUE(button.background->GetSceneObject().ActiveSelf());
        if (withCaption) {
            EXPECT_EQ(At(button.textRect), glm::vec2(0, 40));
        }
        // Removed at once, since the next pass builds its button on the same pixels.
        Engine::DestroyImmediate(button.GetSceneObject());
    }
}

TEST_F(SpriteButtons, MadeNonInteractiveWhileHeldItStaysPressedUntilTheNextFullPress) {
    SpriteButton& button = Make(false);
    Press({110, 110});
    button.SetIsInteractive(false);
    // The button raises no PointerUp while it is not interactive, so nothing lifts the face again.
    Release({110, 110});
    EXPECT_EQ(At(button.foreground), glm::vec2(0, 0));
    EXPECT_FALSE(button.background->GetSceneObject().ActiveSelf());

    button.SetIsInteractive(true);
    // Pressing a face that is already down changes nothing visible; the release that follows is
    // now heard and restores it.
    Press({110, 110});
    Release({110, 110});
    EXPECT_EQ(At(button.foreground), glm::vec2(0, 40));
    EXPECT_TRUE(button.background->GetSceneObject().ActiveSelf());
}

TEST_F(SpriteButtons, ADisabledSpriteButtonNoLongerMovesItsFace) {
    SpriteButton& button = Make(false);
    button.SetEnabled(false);
    // Raises the event directly, past the input handling, so this checks only that the disabled
    // component has stopped listening; otherwise the face would drop to 0.
    button.PointerDown.Invoke();
    EXPECT_EQ(At(button.foreground), glm::vec2(0, 40));
}

}  // namespace
}  // namespace VelkinTest
