// CPU cost of the UI canvas per frame: layout, hit testing, event dispatch and filling the
// UI layer, for a screen of about 300 elements (20 panels of 10 images and 5 labels).
#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/UiLayer.h"
#include "engine/ui/Ui.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Builds the screen once, before a benchmark's timed loop. Runtime is declared first because the
// service and scene references are taken from it, and it is destroyed last.
struct UiScreen {
    Engine::Runtime runtime{Engine::RuntimeSettings{.seed = 1, .screenSize = {540, 960}}};
    Engine::CanvasService& ui = runtime.AddService<Engine::CanvasService>();
    Engine::Scene& scene = runtime.Scenes().ReplaceWithEmpty("Bench");
    Engine::ScriptedInput* script = nullptr;
    int elements = 0;

    UiScreen() {
        auto input = std::make_unique<Engine::ScriptedInput>();
        // The raw pointer is taken before the move empties the unique_ptr; it lets a benchmark
        // queue events after the runtime has been given the backend.
        script = input.get();
        runtime.SetInputBackend(std::move(input));
        Engine::SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        for (int p = 0; p < 20; ++p) {
            // Four columns by five rows: p = 6 is column 2, row 1, so it sits at (540, 384). The
            // steps of 270 and 384 exceed the 260 by 370 size, so panels never overlap.
            Engine::SceneObject& panel = Element("Panel", canvas, {(p % 4) * 270.0f, (p / 4) * 384.0f}, {260, 370});
            panel.AddComponent<Engine::CanvasImage>().SetCornerRadius(16);
            panel.AddComponent<Engine::CanvasGroup>().SetAlpha(0.9f);
            // Nine icons in a 3 by 3 grid; the panel's own image makes the tenth. The grid ends at
            // 10 + 160 + 70 = 240, just above the first label at 250.
            for (int i = 0; i < 9; ++i)
                Element("Icon", panel, {10.0f + (i % 3) * 80.0f, 10.0f + (i / 3) * 80.0f}, {70, 70})
                    .AddComponent<Engine::CanvasImage>();
            for (int t = 0; t < 5; ++t) {
                auto& text = Element("Label", panel, {10, 250.0f + t * 22.0f}, {240, 20}).AddComponent<Engine::CanvasText>();
                text.SetText("Label " + std::to_string(t));
                text.SetFontSize(18);
            }
        }
    }

    Engine::SceneObject& Element(const char* name, Engine::SceneObject& parent, glm::vec2 position, glm::vec2 size) {
        Engine::SceneObject& object = scene.CreateObject(name, &parent.GetTransform());
        auto& rect = object.AddComponent<Engine::RectTransform>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        // The canvas is created without this method, so the count is 20 * (1 + 9 + 5) = 300.
        ++elements;
        return object;
    }
};

void BM_Layout(benchmark::State& state) {
    UiScreen screen;
    // Nothing changes between iterations, so this times laying out an unchanged screen again.
    for (auto _ : state) screen.ui.Layout();
    state.counters["elements"] = screen.elements;
}
BENCHMARK(BM_Layout);

void BM_LayoutAndBuildLayer(benchmark::State& state) {
    UiScreen screen;
    Engine::UiLayer layer;
    for (auto _ : state) {
        // Emptied each time so that the drawn count below is that of one build, not a running
        // total.
        layer.Clear();
        screen.ui.BuildUi(layer, {540, 960});
        benchmark::DoNotOptimize(layer.Elements().data());
    }
    state.counters["elements"] = screen.elements;
    state.counters["drawn"] = static_cast<double>(layer.Elements().size());
}
BENCHMARK(BM_LayoutAndBuildLayer);

void BM_Raycast(benchmark::State& state) {
    UiScreen screen;
    // Laid out once outside the loop, which leaves only the raycast in the timing.
    screen.ui.Layout();
    glm::vec2 at{0, 0};
    for (auto _ : state) {
        // Steps across the screen and wraps at its edges; a point comes round again only after
        // 8,640 steps, so hits and misses vary.
        at = glm::mod(at + glm::vec2(37, 61), glm::vec2(540, 960));
        benchmark::DoNotOptimize(screen.ui.Raycast(at));
    }
}
BENCHMARK(BM_Raycast);

// One whole frame of the runtime with the pointer moving every frame: layout, hover
// changes and the dispatch of the update hook.
void BM_FrameWithMovingPointer(benchmark::State& state) {
    UiScreen screen;
    long frame = 1;
    for (auto _ : state) {
        const glm::vec2 at((frame * 13) % 540, (frame * 29) % 960);
        // One event per step, numbered from 1 in line with the frames stepped; frame 42 puts x at
        // 546 % 540 = 6.
        screen.script->Queue(frame++, {Engine::InputEvent::Type::PointerMove, {}, at, 0});
        screen.runtime.Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_FrameWithMovingPointer);

}  // namespace
