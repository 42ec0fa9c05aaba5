// The console's overlay: a corner panel above the game that lists the watches while F1
// has it switched on.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInput.h"
#include "engine/services/DeveloperConsole.h"
#include "engine/ui/Ui.h"

using namespace Engine;

namespace {


// Drives the console through real key events in a whole runtime, without a window. Tests call
// Frame() to advance, then look at the overlay's state and text.
class ConsoleOverlay : public ::testing::Test {
protected:
    ConsoleOverlay() {
        auto backend = std::make_unique<ScriptedInput>();
        // The raw pointer is taken before the backend moves into the runtime, which owns it from
        // then on; it may be used only while the runtime keeps that backend.
        input = backend.get();
        runtime.SetInputBackend(std::move(backend));
    }

    // Steps one frame; `pressF1` presses the key in it (and lets go in the next).
    void Frame(bool pressF1 = false) {
        // The release is queued for the following frame, so the next press counts as a new one.
        // After two calls in a row, the second frame holds the first key's release and then the
        // new press, in that order.
        if (pressF1) {
            input->Queue(frame, {InputEvent::Type::KeyDown, Key::F1});
            input->Queue(frame + 1, {InputEvent::Type::KeyUp, Key::F1});
        }
        runtime.Step(1.0f / 60);
        ++frame;
    }

    // Declared first because the two services below are created from it. The screen size is what
    // the corner test measures against.
    Runtime runtime{RuntimeSettings{.seed = 1, .screenSize = {540, 960}}};
    CanvasService& ui = runtime.AddService<CanvasService>();
    DeveloperConsole& console = runtime.AddService<DeveloperConsole>();
    ScriptedInput* input = nullptr;
    // Number of the frame the next Step will run. It must advance in step with the runtime, or
    // queued keys would arrive in the wrong frame.
    long frame = 1;
};

TEST_F(ConsoleOverlay, F1ShowsTheWatchListAndHidesItAgain) {
    console.Watch("Pool objects affected", "7 / 10");
    console.Watch("Level", "3");
    Frame();
    EXPECT_FALSE(console.Overlay().Visible());
    EXPECT_EQ(console.Overlay().Root(), nullptr) << "nothing is built before the overlay is first opened";

    Frame(true);
    ASSERT_TRUE(console.OverlayVisible());
    EXPECT_TRUE(console.Overlay().Visible());
    EXPECT_EQ(console.Overlay().Text(), "Pool objects affected: 7 / 10\nLevel: 3");

    Frame(true);
    EXPECT_FALSE(console.OverlayVisible());
    EXPECT_FALSE(console.Overlay().Visible());

    Frame(true);
    EXPECT_TRUE(console.Overlay().Visible());
}

TEST_F(ConsoleOverlay, TextFollowsTheWatchesInTheSameFrame) {
    Frame(true);
    // Open with no watches, the overlay has empty text, not a placeholder.
    EXPECT_EQ(console.Overlay().Text(), "");
    console.Watch("Level", "1");
    console.Watch("Money", "10");
    Frame();
    EXPECT_EQ(console.Overlay().Text(), "Level: 1\nMoney: 10");

    // A change keeps the watch's place; a value with a line break stays on its line.
    console.Watch("Level", "2");
    console.Watch("Note", "two\nlines");
    Frame();
    EXPECT_EQ(console.Overlay().Text(), "Level: 2\nMoney: 10\nNote: two lines");

    // Values changed while hidden show once the overlay opens again.
    console.SetOverlayVisible(false);
    console.Watch("Money", "25");
    Frame();
    // The text still says 10: a hidden overlay is not refreshed, and the new value shows only once
    // it opens.
    EXPECT_EQ(console.Overlay().Text(), "Level: 2\nMoney: 10\nNote: two lines");
    Frame(true);
    EXPECT_EQ(console.Overlay().Text(), "Level: 2\nMoney: 25\nNote: two lines");
}

TEST_F(ConsoleOverlay, SitsInTheTopLeftCornerAboveEveryGameCanvas) {
    Scene& scene = runtime.Scenes().ReplaceWithEmpty("Level");
    // A game canvas with a high sort order, which the overlay's own must exceed.
    scene.CreateObject("Hud").AddComponent<Canvas>().SetSortOrder(1000);
    console.Watch("Level", "1");
    console.SetOverlayVisible(true);
    // No frame is stepped here, so the layout is run by hand; without it the panel would have no
    // rectangle to check.
    ui.Layout();

    SceneObject* root = console.Overlay().Root();
    ASSERT_NE(root, nullptr);
    const Canvas* canvas = root->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->Mode(), CanvasMode::ScreenSpace);
    EXPECT_GT(canvas->SortOrder(), 1000);

    const auto* panel = root->GetComponentInChildren<CanvasImage>();
    ASSERT_NE(panel, nullptr);
    EXPECT_LT(panel->GetColor().a, 1.0f) << "the game stays visible through the panel";
    EXPECT_FALSE(panel->RaycastTarget()) << "taps reach the game";
    const RectTransform* rect = panel->GetSceneObject().GetComponent<RectTransform>();
    ASSERT_TRUE(rect && rect->IsLaidOut());
    const ScreenRect& r = rect->LaidOutRect();
    // The left edge must lie within the first 135 of 540 units. Y grows upwards, so the top edge
    // is min.y + size.y, and it must fall between 864 and 960.
    EXPECT_LT(r.min.x, 540.0f * 0.25f);
    EXPECT_GT(r.min.y + r.size.y, 960.0f * 0.9f);
    EXPECT_LE(r.min.y + r.size.y, 960.0f);
    EXPECT_GT(r.size.x, 0.0f);
    EXPECT_GT(r.size.y, 0.0f);
}

TEST_F(ConsoleOverlay, SurvivesLevelLoadsAndIsRebuiltWhenDestroyed) {
    console.Watch("Level", "1");
    Frame(true);
    runtime.Scenes().ReplaceWithEmpty("Next");
    Frame();
    EXPECT_TRUE(console.Overlay().Visible());

    DestroyImmediate(*console.Overlay().Root());
    // With its root gone the overlay gives empty text at once. The switch stays on, so the next
    // frame builds it again and fills in the watches.
    EXPECT_EQ(console.Overlay().Text(), "");
    Frame();
    EXPECT_TRUE(console.Overlay().Visible());
    EXPECT_EQ(console.Overlay().Text(), "Level: 1");
}

}  // namespace
