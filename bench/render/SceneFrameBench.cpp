// Building a frame from a scene: 2,000 mesh renderers in 20 materials (five mesh
// descriptions) along a street, and 300 UI elements. SceneFrameCpu is the CPU share of
// one frame: the scene walk into draw items, culling, far builds for far meshes, sorting
// and batching, visibility bookkeeping and UI vertex building; SceneFrameCpuShadows adds
// what the sun's shadow map costs the CPU (fitting its view, culling and batching the
// casters), beside it in one run. SceneFrameOffscreen is the whole RenderService frame at
// 540 x 960, GPU included (Mesa's llvmpipe on a machine without a GPU).
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Culling.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/DrawList.h"
#include "engine/render/FarMeshes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneFrameBuilder.h"
#include "engine/render/Shadows.h"
#include "engine/render/UiGeometry.h"
#include "engine/render/Visibility.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Engine {
namespace {

class StreetUi : public UiSource {
public:
    StreetUi() {
        for (int i = 0; i < 200; ++i) {
            const glm::vec2 at(float(i % 10) * 54.0f, float(i / 10) * 48.0f);
            layer.Add(UiRect{.position = at, .size = {50, 40}, .color = {0.2f, 0.3f, 0.8f, 0.9f},
                             .cornerRadii = glm::vec4(float(i % 3) * 6.0f),
                             .fillMode = i % 4 == 0 ? FillMode::Radial : FillMode::Whole, .fillAmount = 0.7f});
        }
        for (int i = 0; i < 100; ++i) {
            const glm::vec2 at(float(i % 5) * 108.0f, float(i / 5) * 48.0f);
            layer.Add(UiText{.text = "Score " + std::to_string(i * 137), .position = at, .size = {108, 48},
                             .fontSize = i % 2 ? 18.0f : 28.0f, .style = i % 3 ? FontStyle::Regular : FontStyle::Bold});
        }
    }
    void BuildUi(UiLayer& out, glm::vec2) override {
        for (const auto& element : layer.Elements()) std::visit([&](const auto& e) { out.Add(e); }, element);
    }
    UiLayer layer;
};

struct SceneStreet {
    std::unique_ptr<Runtime> runtime;
    std::vector<std::unique_ptr<MaterialAsset>> materials;
    RenderService* render = nullptr;
    StreetUi ui;

    SceneStreet() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        runtime = std::make_unique<Runtime>(RuntimeSettings{.seed = 7});
        render = &runtime->AddService<RenderService>(*runtime, RenderServiceOptions{.offscreen = true});
        render->AddUiSource(ui);
        Scene& scene = runtime->Scenes().ReplaceWithEmpty("Street");
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int i = 0; i < 20; ++i) {
            auto asset = std::make_unique<MaterialAsset>();
            asset->kind = i < 14 ? ShaderKind::Lit : i < 17 ? ShaderKind::Character : i < 19 ? ShaderKind::Unlit
                                                                                            : ShaderKind::Outline;
            asset->color = Color(unit(random), unit(random), unit(random), 1.0f);
            materials.push_back(std::move(asset));
        }
        const PrimitiveShape shapes[] = {PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Cylinder,
                                         PrimitiveShape::Cone, PrimitiveShape::Capsule};
        SceneObject& cameraObject = scene.CreateObject("Camera");
        cameraObject.GetTransform().SetPosition({0, 6, -12});
        cameraObject.GetTransform().SetEulerAngles({15, 0, 0});
        cameraObject.AddComponent<CameraComponent>().main = true;
        scene.CreateObject("Sun").AddComponent<DirectionalLight>().GetTransform().SetEulerAngles({50, -30, 0});
        auto& settings = scene.CreateObject("Settings").AddComponent<RenderSettings>();
        settings.fog = true;
        // Houses, fences and props down both sides of a 200 m street; many fall outside the view.
        for (int i = 0; i < 2000; ++i) {
            SceneObject& object = scene.CreateObject("Prop " + std::to_string(i));
            object.GetTransform().SetPosition({(unit(random) - 0.5f) * 40.0f, 0.0f, -10.0f + unit(random) * 200.0f});
            object.GetTransform().SetEulerAngles({0, unit(random) * 360.0f, 0});
            object.GetTransform().SetLocalScale(glm::vec3(0.5f + unit(random) * 2.0f));
            auto& renderer = object.AddComponent<MeshRenderer>();
            renderer.mesh.shape = shapes[i % 5];
            renderer.materials.emplace_back(materials[(i / 7) % materials.size()].get());
        }
        runtime->Step(1.0f / 60.0f);  // meshes built, shaders compiled
    }
    ~SceneStreet() { runtime.reset(); }
};

SceneStreet& TheStreet() {
    static SceneStreet street;
    return street;
}

void SceneFrame(benchmark::State& state, bool shadows) {
    SceneStreet& street = TheStreet();
    SceneFrameBuilder builder;
    Frame frame;
    DrawList drawList;
    FontLibrary fonts;
    UiGeometry ui;
    UiLayer layer;
    VisibilityService visibility(*street.runtime);
    street.ui.BuildUi(layer, {540, 960});
    ui.Build(layer, fonts);  // bake the atlases once, as the renderer keeps them
    DrawList casters;
    for (auto _ : state) {
        builder.Build(*street.runtime, street.render->Resources(), frame);
        CullItems(frame.items, frame.camera.ViewProjection());
        UseFarMeshes(frame.items, frame.camera.Position(), frame.detailDistance);
        drawList.Build(frame.items, frame.camera.Position());
        if (shadows) {
            const ShadowView view = FitShadowView(frame.camera, frame.sun.direction, frame.shadows.distance,
                                                  frame.shadows.resolution);
            casters.BuildShadowCasters(frame.items, view.viewProjection);
        }
        visibility.Update();
        layer.Clear();
        street.ui.BuildUi(layer, {540, 960});
        ui.Build(layer, fonts);
        benchmark::DoNotOptimize(ui.Vertices().data());
    }
    std::size_t visible = 0;
    for (const DrawItem& item : frame.items) visible += item.visible ? 1 : 0;
    state.counters["items"] = double(frame.items.size());
    state.counters["visible"] = double(visible);
    state.counters["batches"] = double(drawList.batches.size());
    if (shadows) state.counters["casters"] = double(casters.instances.size());
}
void SceneFrameCpu(benchmark::State& state) { SceneFrame(state, false); }
void SceneFrameCpuShadows(benchmark::State& state) { SceneFrame(state, true); }
BENCHMARK(SceneFrameCpu)->Unit(benchmark::kMillisecond);
BENCHMARK(SceneFrameCpuShadows)->Unit(benchmark::kMillisecond);

void SceneFrameOffscreen(benchmark::State& state) {
    SceneStreet& street = TheStreet();
    for (auto _ : state) {
        street.render->RenderFrame();
        street.render->Context().Finish();
    }
    state.counters["draw_calls"] = street.render->LastStats().drawCalls;
    state.counters["visible"] = street.render->LastStats().visibleItems;
}
BENCHMARK(SceneFrameOffscreen)->Unit(benchmark::kMillisecond);

// The visibility pass that runs every frame, drawn or not (renderer bounds against the
// camera frustum, then the hooks), beside its yardstick: the renderer's own culling of the
// same street's built draw items. Their ratio is what headless visibility costs.
void VisibilityPass(benchmark::State& state) {
    SceneStreet& street = TheStreet();
    VisibilityService visibility(*street.runtime);
    for (auto _ : state) {
        visibility.Update();
        benchmark::DoNotOptimize(visibility.VisibleCount());
    }
    state.counters["visible"] = double(visibility.VisibleCount());
}
BENCHMARK(VisibilityPass)->Unit(benchmark::kMicrosecond);

void RendererCullingYardstick(benchmark::State& state) {
    SceneStreet& street = TheStreet();
    SceneFrameBuilder builder;
    Frame frame;
    builder.Build(*street.runtime, street.render->Resources(), frame);
    for (auto _ : state) benchmark::DoNotOptimize(CullItems(frame.items, frame.camera.ViewProjection()));
    state.counters["items"] = double(frame.items.size());
}
BENCHMARK(RendererCullingYardstick)->Unit(benchmark::kMicrosecond);

// The UI share of SceneFrameCpu alone: the street's 300 elements into vertices, atlases baked.
void UiGeometryBuild(benchmark::State& state) {
    SceneStreet& street = TheStreet();
    FontLibrary fonts;
    UiGeometry ui;
    UiLayer layer;
    street.ui.BuildUi(layer, {540, 960});
    ui.Build(layer, fonts);
    for (auto _ : state) {
        ui.Build(layer, fonts);
        benchmark::DoNotOptimize(ui.Vertices().data());
    }
    state.counters["vertices"] = double(ui.Vertices().size());
}
BENCHMARK(UiGeometryBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Engine
