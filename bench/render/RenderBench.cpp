// One frame of a busy street: 2,000 mesh items in 20 materials and 300 UI elements.
// FrameCpu is the renderer's CPU share (culling, sorting and batching, UI layout and vertex
// building; no GL calls). FrameOffscreen is the whole frame at 540 x 960, GPU included,
// which on a machine without a GPU means Mesa's llvmpipe.
#include "engine/render/Culling.h"
#include "engine/render/DrawList.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiGeometry.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Engine {
namespace {

constexpr int kWidth = 540, kHeight = 960;

struct Street {
    std::unique_ptr<GraphicsContext> context;
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<Material> materials;
    Frame frame;
    UiLayer ui;

    Street() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        context = std::make_unique<GraphicsContext>(WindowOptions{.headless = true, .width = kWidth, .height = kHeight});
        meshes = {Mesh::Create(Primitives::Box()), Mesh::Create(Primitives::Sphere()), Mesh::Create(Primitives::Cylinder()),
                  Mesh::Create(Primitives::Cone()), Mesh::Create(Primitives::Capsule())};
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int i = 0; i < 20; ++i) {
            const ShaderKind kind = i < 14 ? ShaderKind::Lit : i < 17 ? ShaderKind::Character : i < 19 ? ShaderKind::Unlit
                                                                                                        : ShaderKind::Outline;
            materials.emplace_back(kind, glm::vec4(unit(random), unit(random), unit(random), 1.0f));
        }
        frame.camera = Camera::LookAt({0, 6, 12}, {0, 0, -20}, 60.0f, float(kWidth) / float(kHeight));
        frame.fog = {{0.8f, 0.85f, 0.9f}, 0.01f};
        // Houses, fences and props down both sides of a 200 m street; many fall outside the view.
        for (int i = 0; i < 2000; ++i) {
            const glm::vec3 at((unit(random) - 0.5f) * 40.0f, 0.0f, 10.0f - unit(random) * 200.0f);
            const auto model = glm::translate(glm::mat4(1), at) *
                               glm::rotate(glm::mat4(1), unit(random) * 6.28f, {0, 1, 0}) *
                               glm::scale(glm::mat4(1), glm::vec3(0.5f + unit(random) * 2.0f));
            frame.items.push_back({meshes[i % meshes.size()].get(), &materials[(i / 7) % materials.size()], model});
        }
        for (int i = 0; i < 200; ++i) {
            const glm::vec2 at(float(i % 10) * 54.0f, float(i / 10) * 48.0f);
            ui.Add(UiRect{.position = at, .size = {50, 40}, .color = {0.2f, 0.3f, 0.8f, 0.9f},
                          .cornerRadii = glm::vec4(float(i % 3) * 6.0f),
                          .fillMode = i % 4 == 0 ? FillMode::Radial : FillMode::Whole, .fillAmount = 0.7f});
        }
        for (int i = 0; i < 100; ++i) {
            const glm::vec2 at(float(i % 5) * 108.0f, float(i / 5) * 48.0f);
            ui.Add(UiText{.text = "Score " + std::to_string(i * 137), .position = at, .size = {108, 48},
                          .fontSize = i % 2 ? 18.0f : 28.0f, .style = i % 3 ? FontStyle::Regular : FontStyle::Bold});
        }
    }
};

Street& TheStreet() {
    static Street street;
    return street;
}

void FrameCpu(benchmark::State& state) {
    Street& street = TheStreet();
    FontLibrary fonts;
    DrawList drawList;
    UiGeometry ui;
    ui.Build(street.ui, fonts);  // bake the atlases once, as the renderer keeps them
    std::size_t visible = 0;
    for (auto _ : state) {
        visible = CullItems(street.frame.items, street.frame.camera.ViewProjection());
        drawList.Build(street.frame.items, street.frame.camera.Position());
        ui.Build(street.ui, fonts);
        benchmark::DoNotOptimize(ui.Vertices().data());
    }
    state.counters["visible"] = double(visible);
    state.counters["batches"] = double(drawList.batches.size());
    state.counters["ui_vertices"] = double(ui.Vertices().size());
}
BENCHMARK(FrameCpu)->Unit(benchmark::kMillisecond);

void FrameOffscreen(benchmark::State& state) {
    Street& street = TheStreet();
    Renderer renderer;
    RenderTarget target(kWidth, kHeight);
    // The first frame pays for llvmpipe compiling every shader variant; a game pays it once.
    FrameStats stats = renderer.Render(street.frame, street.ui, target);
    street.context->Finish();
    for (auto _ : state) {
        stats = renderer.Render(street.frame, street.ui, target);
        street.context->Finish();  // count the GPU's work, not just the queueing
    }
    double triangles = 0;
    for (const auto& item : street.frame.items)
        if (item.visible) triangles += item.mesh->IndexCount() / 3.0;
    state.counters["triangles"] = triangles;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["visible"] = stats.visibleItems;
}
BENCHMARK(FrameOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Engine
