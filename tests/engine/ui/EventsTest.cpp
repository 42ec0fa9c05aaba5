// Hit testing and pointer events, driven by a scripted pointer through the runtime's frames.
#include "UiFixture.h"

#include "engine/core/Log.h"

#include <gmock/gmock.h>

namespace UiTest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Screen pixels are half the canvas units: an element at (100, 100) units of 200 x 200
// covers pixels (50, 50) to (150, 150).
class PointerEvents : public UiFixture {
protected:
    // Attaches a recorder that writes lines such as "Button:down" to the log. Only objects passed
    // here count as having a handler, which several tests rely on.
    Recorder& Listen(Engine::SceneObject& object) { return object.AddComponent<Recorder>(&log); }

    // Shared by all recorders of a test, so it shows the order of events between elements as well
    // as within one.
    std::vector<std::string> log;
};

TEST_F(PointerEvents, TheTopmostTargetWinsAndLaterSiblingsAreOnTop) {
    Engine::SceneObject& canvas = MakeCanvas();
    // In units the squares span 100 to 300 and 200 to 400. Pixel (125, 125) is unit (250, 250),
    // inside both, so sibling order alone decides.
    Engine::SceneObject& below = MakeImage("Below", canvas, {100, 100}, {200, 200}).GetSceneObject();
    Engine::SceneObject& above = MakeImage("Above", canvas, {200, 200}, {200, 200}).GetSceneObject();
    Listen(below);
    Listen(above);

    Tap({125, 125});  // only the upper one's corner is there
    EXPECT_THAT(log, ElementsAre("Above:enter", "Above:down", "Above:up", "Above:click"));
    log.clear();
    // Pixel (60, 60) is unit (120, 120), which only the lower square covers. The hover changes
    // before the press is sent, so exit and enter come first in the log.
    Tap({60, 60});
    EXPECT_THAT(log, ElementsAre("Above:exit", "Below:enter", "Below:down", "Below:up", "Below:click"));
}

TEST_F(PointerEvents, AHigherSortOrderPutsAWholeCanvasOnTop) {
    Engine::SceneObject& top = MakeCanvas("Top", 5);  // created first, still drawn last
    Engine::SceneObject& bottom = MakeCanvas("Bottom", 0);
    Listen(MakeImage("OnTop", top, {0, 0}, {200, 200}).GetSceneObject());
    Listen(MakeImage("OnBottom", bottom, {0, 0}, {200, 200}).GetSceneObject());
    Tap({50, 50});
    EXPECT_THAT(log, ElementsAre("OnTop:enter", "OnTop:down", "OnTop:up", "OnTop:click"));
    // RaycastAll also returns what lies underneath, topmost first, while events go to the front
    // entry only.
    EXPECT_EQ(ui.RaycastAll({50, 50}).size(), 2u);
    EXPECT_EQ(ui.RaycastAll({50, 50}).front()->Name(), "OnTop");
}

TEST_F(PointerEvents, AGraphicThatIsNoRaycastTargetIsTransparentToClicks) {
    Engine::SceneObject& canvas = MakeCanvas();
    Listen(MakeImage("Button", canvas, {100, 100}, {200, 200}).GetSceneObject());
    Engine::CanvasImage& glass = MakeImage("Glass", canvas, {0, 0}, {1080, 1920});
    glass.SetRaycastTarget(false);
    // The pane gets a recorder as well, so the log would show it if any event reached it.
    Listen(glass.GetSceneObject());
    Tap({100, 100});
    EXPECT_THAT(log, ElementsAre("Button:enter", "Button:down", "Button:up", "Button:click"));
}

TEST_F(PointerEvents, ACanvasGroupThatDoesNotBlockRaycastsLetsClicksThrough) {
    Engine::SceneObject& canvas = MakeCanvas();
    Listen(MakeImage("Button", canvas, {100, 100}, {200, 200}).GetSceneObject());
    Engine::SceneObject& overlay = MakeElement("Overlay", canvas, {0, 0}, {1080, 1920});
    auto& group = overlay.AddComponent<Engine::CanvasGroup>();
    // The setting on the parent object governs the image below it, even though the parent draws
    // nothing itself.
    group.SetBlocksRaycasts(false);
    Listen(MakeImage("Cover", overlay, {0, 0}, {1080, 1920}).GetSceneObject());

    Tap({100, 100});
    EXPECT_THAT(log, ElementsAre("Button:enter", "Button:down", "Button:up", "Button:click"));
    log.clear();
    // The change applies to the next tap without rebuilding anything. The pointer has not moved,
    // yet the hover passes from the button to the cover.
    group.SetBlocksRaycasts(true);
    Tap({100, 100});
    EXPECT_THAT(log, ElementsAre("Button:exit", "Cover:enter", "Cover:down", "Cover:up", "Cover:click"));
}

TEST_F(PointerEvents, HiddenAndDisabledGraphicsAreNotHit) {
    Engine::SceneObject& canvas = MakeCanvas();
    Engine::SceneObject& under = MakeImage("Under", canvas, {0, 0}, {400, 400}).GetSceneObject();
    Engine::CanvasImage& disabled = MakeImage("Disabled", canvas, {0, 0}, {400, 400});
    Engine::SceneObject& hidden = MakeImage("Hidden", canvas, {0, 0}, {400, 400}).GetSceneObject();
    // Both ways of hiding are tried on the same rectangle: switching off the component, and
    // deactivating the whole object. The hit has to fall through both.
    disabled.SetEnabled(false);
    hidden.SetActive(false);
    EXPECT_EQ(ui.Raycast({10, 10}), &under);
}

TEST_F(PointerEvents, EventsGoToTheNearestObjectWithAHandler) {
    Engine::SceneObject& canvas = MakeCanvas();
    Engine::SceneObject& button = MakeImage("Button", canvas, {100, 100}, {400, 400}).GetSceneObject();
    Listen(button);
    Engine::CanvasImage& icon = MakeImage("Icon", button, {0, 0}, {100, 100});  // no handler of its own
    // The icon covers pixels 50 to 100, so it is the graphic that is hit. Having no handler, it
    // passes the events up to its parent.
    Tap({60, 60});
    EXPECT_THAT(log, ElementsAre("Button:enter", "Button:down", "Button:up", "Button:click"));

    log.clear();
    Listen(icon.GetSceneObject());
    Tap({60, 60});
    EXPECT_THAT(log, ElementsAre("Icon:down", "Icon:up", "Icon:click"))
        << "the icon's own handler now takes the press (the pointer never left, so no enter)";
}

TEST_F(PointerEvents, EnterAndExitFollowThePointerAsItMoves) {
    Engine::SceneObject& canvas = MakeCanvas();
    Engine::SceneObject& button = MakeImage("Button", canvas, {100, 100}, {400, 400}).GetSceneObject();
    Engine::SceneObject& badge = MakeImage("Badge", button, {0, 0}, {100, 100}).GetSceneObject();
    Listen(button);
    Listen(badge);

    // The button covers pixels 50 to 250 and the badge 50 to 100, so this point is on the button
    // alone.
    Move({140, 140});
    EXPECT_THAT(log, ElementsAre("Button:enter"));
    Move({145, 140});
    EXPECT_THAT(log, ElementsAre("Button:enter")) << "moving within an element says nothing";
    // Hover covers the whole chain of parents. Moving onto a child enters the child without
    // leaving the parent, so going back sends no second enter to the button.
    Move({60, 60});
    EXPECT_THAT(log, ElementsAre("Button:enter", "Badge:enter")) << "the button is still under the pointer";
    Move({140, 140});
    EXPECT_THAT(log, ElementsAre("Button:enter", "Badge:enter", "Badge:exit"));
    Move({400, 400});
    EXPECT_THAT(log, ElementsAre("Button:enter", "Badge:enter", "Badge:exit", "Button:exit"));
    EXPECT_EQ(ui.Hovered(), nullptr);
}

TEST_F(PointerEvents, AReleaseAwayFromThePressedElementIsNoClick) {
    Engine::SceneObject& canvas = MakeCanvas();
    Listen(MakeImage("A", canvas, {0, 0}, {200, 200}).GetSceneObject());
    Listen(MakeImage("B", canvas, {400, 0}, {200, 200}).GetSceneObject());
    Press({50, 50});
    // The release first moves the pointer, so A's exit and B's enter are logged before A's up.
    Release({250, 50});
    EXPECT_THAT(log, ElementsAre("A:enter", "A:down", "A:exit", "B:enter", "A:up"))
        << "the release goes to the pressed element, the click to no one";
}

TEST_F(PointerEvents, DragBeginsPastTheThresholdAndEndsOnRelease) {
    Engine::SceneObject& canvas = MakeCanvas();
    Listen(MakeImage("Knob", canvas, {0, 0}, {400, 400}).GetSceneObject());
    Press({50, 50});
    Move({55, 50});  // under the 10-pixel threshold
    // Now 15 pixels from the press, so the drag begins. The reported distance is 10, measured from
    // the previous position at 55 and not from the press at 50.
    Move({65, 50});
    Move({75, 50});
    Release({75, 50});
    // A drag does not cancel the click: the release is still over the pressed element. The end of
    // the drag comes last, after up and click.
    EXPECT_THAT(log, ElementsAre("Knob:enter", "Knob:down", "Knob:drag-begin", "Knob:drag 10", "Knob:drag 10",
                                 "Knob:up", "Knob:click", "Knob:drag-end"));
}

TEST_F(PointerEvents, PressingEmptyScreenSendsNothing) {
    Engine::SceneObject& canvas = MakeCanvas();
    Listen(MakeImage("A", canvas, {0, 0}, {200, 200}).GetSceneObject());
    Press({300, 300});
    // The press found no target, and entering A with the button held does not make A the pressed
    // element.
    Move({50, 50});
    Release({50, 50});
    EXPECT_THAT(log, ElementsAre("A:enter")) << "a press that began elsewhere neither releases nor clicks here";
}

TEST_F(PointerEvents, IsPointerOverUiAnswersForRaycastTargetsOnly) {
    Engine::SceneObject& canvas = MakeCanvas();
    MakeImage("Target", canvas, {0, 0}, {200, 200});
    MakeImage("Decoration", canvas, {400, 0}, {200, 200}).SetRaycastTarget(false);
    Move({50, 50});
    EXPECT_TRUE(ui.IsPointerOverUi());
    // Pixel (250, 50) is unit (500, 100), inside the decoration, so the answer depends on the
    // raycast setting and not on empty space.
    Move({250, 50});
    EXPECT_FALSE(ui.IsPointerOverUi()) << "over a decoration";
    Move({400, 400});
    EXPECT_FALSE(ui.IsPointerOverUi());
}

TEST_F(PointerEvents, AHandlerThatThrowsIsReportedAndTheOthersStillHear) {
    class Thrower : public Engine::Component, public Engine::IPointerClickHandler {
    public:
        void OnPointerClick(const Engine::PointerEventData&) override { throw std::runtime_error("boom"); }
    };
    Engine::SceneObject& canvas = MakeCanvas();
    Engine::SceneObject& button = MakeImage("Button", canvas, {0, 0}, {200, 200}).GetSceneObject();
    // Added before the recorder, so that the exception comes first and the recorder's click proves
    // that delivery went on.
    button.AddComponent<Thrower>();
    Listen(button);
    Engine::LogCapture capture;
    Tap({50, 50});
    EXPECT_THAT(log, ElementsAre("Button:enter", "Button:down", "Button:up", "Button:click"));
    // One error is expected, and the assertion guards the index on the next line. The message has
    // to name the handler method, so that a reader of the log can find the culprit.
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_THAT(capture.Errors()[0], ::testing::HasSubstr("OnPointerClick"));
}

TEST_F(PointerEvents, AHandlerThatDestroysItsObjectEndsThePressSafely) {
    class SelfDestroyer : public Engine::Component, public Engine::IPointerDownHandler {
    public:
        // Removes the object, and this component with it, while its own event is still being
        // delivered. Nothing of the component may be touched after the call.
        void OnPointerDown(const Engine::PointerEventData&) override { Engine::DestroyImmediate(GetSceneObject()); }
    };
    Engine::SceneObject& canvas = MakeCanvas();
    MakeImage("Doomed", canvas, {0, 0}, {200, 200}).GetSceneObject().AddComponent<SelfDestroyer>();
    // The release half of the tap arrives when the pressed object is already gone, so up and click
    // must cope with having no target.
    Tap({50, 50});
    EXPECT_EQ(scene.FindObject("Doomed"), nullptr);
    EXPECT_EQ(ui.Raycast({50, 50}), nullptr);
}

}  // namespace
}  // namespace UiTest
