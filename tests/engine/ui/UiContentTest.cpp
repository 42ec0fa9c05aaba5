// A canvas with images, texts and a slider, loaded from a JSON scene.
#include "UiFixture.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/render/UiLayer.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>

#include <variant>

namespace UiTest {
namespace {

using ::testing::HasSubstr;

// Adds a content directory to the fixture, so a scene goes the whole way from JSON text through
// the loader to live components.
class UiContent : public UiFixture {
protected:
    // The UI types are registered before UseMenu hands the registry to a content library, since
    // the scenes refer to components by type name.
    UiContent() {
        Engine::RegisterUiTypes(runtime.Types());
        dir.Write("build.json", R"({"scenes": ["Menu"]})");
    }
    // The scene file is written before the library is created, so it does not matter whether the
    // library reads at construction or on load.
    void UseMenu(const std::string& text) {
        dir.Write("scenes/Menu.json", text);
        runtime.SetContent(std::make_unique<Engine::ContentLibrary>(dir.Path(), runtime.Types()));
    }
    // A member of the derived class is destroyed before the base's runtime, so the directory
    // object goes before the runtime that was given its path.
    TestSupport::TempDir dir;
};

TEST_F(UiContent, ACanvasWithImagesAndTextsLoadsAndLaysOut) {
    // The slider refers to "fill" by id although that object appears further down, among the
    // slider's own children, so references have to resolve across the whole file. The value 150 is
    // above the maximum of 100 on purpose.
    UseMenu(R"({"objects": [{
        "name": "Canvas",
        "components": [{"type": "Canvas", "sortingOrder": 2, "matchWidthOrHeight": 1}],
        "children": [
            {"name": "Panel", "id": "panel",
             "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40]},
                {"type": "CanvasImage", "color": "#202020", "cornerRadii": [24, 24, 0, 0]},
                {"type": "CanvasGroup", "alpha": 0.5}],
             "children": [
                {"name": "Title",
                 "components": [
                    {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                     "sizeDelta": [0, 200]},
                    {"type": "CanvasText", "text": "Level 1", "fontSize": 72, "bold": true,
                     "alignment": "UpperCenter", "color": [1, 1, 0]}]},
                {"name": "Bar", "id": "bar",
                 "components": [
                    {"type": "RectTransform", "sizeDelta": [600, 40]},
                    {"type": "Slider", "maxValue": 100, "value": 150, "wholeNumbers": true, "fillRect": "fill"}],
                 "children": [
                    {"name": "Fill", "id": "fill",
                     "components": [
                        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                        {"type": "CanvasImage", "color": "#00ff00", "fillMethod": "Horizontal", "raycastTarget": false}]}]}]}]
    }]})");
    ASSERT_TRUE(runtime.Scenes().LoadNow("Menu"));
    // Lookups from here on go to the loaded scene and not to the fixture's scene member, which
    // refers to the empty one made at construction.
    Engine::Scene& menu = runtime.Scenes().Active();
    // One frame lets the slider start and runs a layout pass; the rectangles below are read
    // without a call to Layout().
    Frame();

    auto* canvas = menu.FindObject("Canvas")->GetComponent<Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->SortOrder(), 2);
    auto* title = menu.FindObject("Title")->GetComponent<Engine::CanvasText>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Text(), "Level 1");
    EXPECT_TRUE(title->Bold());
    EXPECT_EQ(title->Alignment(), Engine::TextAlignment::UpperCenter);
    auto* slider = menu.FindObject("Bar")->GetComponent<Engine::Slider>();
    EXPECT_FLOAT_EQ(slider->Value(), 100) << "the loaded value is clamped when the slider starts";
    auto* fill = menu.FindObject("Fill")->GetComponent<Engine::CanvasImage>();
    // The clamped 100 of 100 has reached the image through the id reference.
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1);

    const auto& panel = *menu.FindObject("Panel")->GetComponent<Engine::RectTransform>();
    // Matching the height gives 960 / 1920 = 0.5, so the -40 delta takes 20 px off each dimension
    // and leaves a 10 px margin all round.
    EXPECT_EQ(panel.LaidOutRect(), (Engine::ScreenRect{{10, 10}, {520, 940}}));
    // The title hangs from the panel's top edge at 10 + 940 = 950, and its 200 units are 100 px,
    // so it starts at 850.
    EXPECT_EQ(menu.FindObject("Title")->GetComponent<Engine::RectTransform>()->LaidOutRect(),
              (Engine::ScreenRect{{10, 850}, {520, 100}}));

    Engine::UiLayer layer;
    ui.BuildUi(layer, runtime.ScreenSize());
    // The bar has a rectangle and a slider but nothing to draw, so it adds no element. Fatal,
    // because the elements are indexed below.
    ASSERT_EQ(layer.Elements().size(), 3u) << "panel, title, fill in hierarchy order";
    const auto& back = std::get<Engine::UiRect>(layer.Elements()[0]);
    EXPECT_EQ(back.cornerRadii, glm::vec4(12, 12, 0, 0)) << "radii are canvas units";
    EXPECT_FLOAT_EQ(back.alpha, 0.5f);
    // std::get throws if the element holds another alternative, so a wrong order fails the test
    // here.
    const auto& text = std::get<Engine::UiText>(layer.Elements()[1]);
    EXPECT_EQ(text.text, "Level 1");
    // 72 units at half a pixel each.
    EXPECT_FLOAT_EQ(text.fontSize, 36);
    EXPECT_EQ(text.style, Engine::FontStyle::Bold);
    EXPECT_EQ(text.vertical, Engine::VerticalAlign::Top);
    EXPECT_FLOAT_EQ(text.alpha, 0.5f) << "the group fades its children too";
    EXPECT_EQ(std::get<Engine::UiRect>(layer.Elements()[2]).fillMode, Engine::FillMode::Horizontal);
}

TEST_F(UiContent, ABadUiFieldIsRejectedWithItsPath) {
    UseMenu(R"({"objects": [{"components": [{"type": "CanvasText", "alignment": "Sideways"}]}]})");
    // Has to exist before the load, as that is when the error is logged.
    Engine::LogCapture log;
    EXPECT_FALSE(runtime.Scenes().LoadNow("Menu"));
    // Fatal, so that the index below cannot run past an empty list.
    ASSERT_EQ(log.Errors().size(), 1u);
    // Matches only up to the first accepted name, which leaves the test independent of how the
    // list goes on.
    EXPECT_THAT(log.Errors()[0], HasSubstr("$.objects[0].components[0].alignment: expected one of \"UpperLeft\""));
}

}  // namespace
}  // namespace UiTest
