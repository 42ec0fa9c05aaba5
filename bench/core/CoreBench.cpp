// Frame dispatch, template instantiation, scene-wide search and scene-file reading costs
// of the engine core.
#include <benchmark/benchmark.h>

#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/TempDir.h"

using namespace Engine;

namespace {

class Ticker : public Component {
public:
    float value = 0;
    Ref<SceneObject> link;
    static void Describe(TypeBuilder& type) { type.Field("value", &Ticker::value).Field("link", &Ticker::link); }

protected:
    void OnUpdate() override { value += 1; }
};

class Marker : public Component {
public:
    int id = 0;
    static void Describe(TypeBuilder& type) { type.Field("id", &Marker::id); }
};

// OnUpdate of N enabled components, per component (the rest of the frame is excluded
// by measuring the update pass alone).
void BM_UpdateDispatch(benchmark::State& state) {
    Runtime runtime;
    Scene& scene = runtime.Scenes().ReplaceWithEmpty("Bench");
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) scene.CreateObject("T").AddComponent<Ticker>();
    runtime.Step(0);  // run the starts
    for (auto _ : state) scene.DispatchUpdate();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000);

// A template of 200 objects (a root with 199 children in a few levels), 3 components each.
void BM_InstantiateTemplate(benchmark::State& state) {
    Runtime runtime;
    runtime.Types().Register<Ticker>();
    runtime.Types().Register<Marker>();
    Scene store("Templates");  // not live, as the content library keeps templates
    SceneObject& root = store.CreateObject("Root");
    std::vector<SceneObject*> objects{&root};
    for (int i = 1; i < 200; ++i) objects.push_back(&store.CreateObject("Part", &objects[(i - 1) / 4]->GetTransform()));
    for (SceneObject* o : objects) {
        o->AddComponent<Ticker>().link = Ref<SceneObject>(root);
        o->AddComponent<Marker>();
        o->AddComponent<Ticker>();
    }
    Scene& scene = runtime.Scenes().ReplaceWithEmpty("Bench");
    for (auto _ : state) {
        SceneObject& copy = Instantiate(root, scene, nullptr, runtime.Types());
        state.PauseTiming();
        DestroyImmediate(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

// Loading a scene file of 400 objects, each with every object key, two components and a
// child, and 100 placed templates: the file is read, parsed and turned into objects, with
// the template read once and then copied. `ns_per_object` counts the 900 objects made.
void BM_LoadSceneFile(benchmark::State& state) {
    Runtime runtime;
    runtime.Types().Register<Ticker>();
    runtime.Types().Register<Marker>();
    TestSupport::TempDir dir;
    dir.Write("build.json", R"({"scenes": ["Bench"]})");
    dir.Write("templates/Crate.json", R"({"name": "Crate", "id": "root", "components": [{"type": "Ticker", "link": "root"}],
                                          "children": [{"name": "Lid", "position": [0, 1, 0]}]})");
    std::string text = R"({"objects": [)";
    for (int i = 0; i < 400; ++i) {
        const std::string n = std::to_string(i);
        text += (i ? "," : "") + std::string(R"({"name": "O)") + n + R"(", "id": "o)" + n +
                R"(", "active": true, "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
                "components": [{"type": "Marker", "id": "m)" + n + R"("},
                               {"type": "Ticker", "enabled": false, "value": 1.5, "link": "o0"}],
                "children": [{"name": "Child", "position": [0, 1, 0]}]})";
    }
    for (int i = 0; i < 100; ++i) text += R"(, {"template": "Crate", "name": "Crate", "position": [4, 0, 0]})";
    text += "]}";
    dir.Write("scenes/Bench.json", text);
    ContentLibrary library(dir.Path(), runtime.Types());
    for (auto _ : state) benchmark::DoNotOptimize(library.LoadScene("Bench"));
    state.counters["ns_per_object"] =
        benchmark::Counter(900, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadSceneFile)->Unit(benchmark::kMillisecond);

class Viewer : public Component {};
class MainViewer : public Viewer {};

// A scene-wide search by type in a scene of 1000 objects holding 3000 components: for a
// class with one component in the scene (a service or the camera, which targets look up
// as they start) and for a base class that every third component derives from.
template <class AddThird>
void FillScene(Scene& scene, AddThird addThird) {
    for (int i = 0; i < 1000; ++i) {
        SceneObject& object = scene.CreateObject("T");
        object.AddComponent<Ticker>();
        object.AddComponent<Marker>();
        addThird(object, i);
    }
}

void BM_FindRare(benchmark::State& state) {
    Runtime runtime;
    FillScene(runtime.Scenes().ReplaceWithEmpty("Bench"), [](SceneObject& object, int i) {
        if (i == 500)
            object.AddComponent<MainViewer>();
        else
            object.AddComponent<Ticker>();
    });
    for (auto _ : state) benchmark::DoNotOptimize(runtime.Scenes().FindAll<Viewer>());
}
BENCHMARK(BM_FindRare)->Unit(benchmark::kMicrosecond);

void BM_FindCommon(benchmark::State& state) {
    Runtime runtime;
    FillScene(runtime.Scenes().ReplaceWithEmpty("Bench"), [](SceneObject& object, int i) {
        if (i % 2 == 0)
            object.AddComponent<Viewer>();
        else
            object.AddComponent<MainViewer>();
    });
    for (auto _ : state) benchmark::DoNotOptimize(runtime.Scenes().FindAll<Viewer>());
}
BENCHMARK(BM_FindCommon)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Unloading a scene of N root objects, per object, beside its yardstick: the same N objects
// as one tree. Both are one pass; a ratio far above 1 means unloading scans the scene per root.
void FillAndUnload(benchmark::State& state, bool flat) {
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>("Bench");
        Transform* root = flat ? nullptr : &scene->CreateObject("Root").GetTransform();
        for (int i = flat ? 0 : 1; i < count; ++i) scene->CreateObject("O", root).AddComponent<Marker>();
        scene->GoLive();
        state.ResumeTiming();
        scene->Unload();
    }
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void BM_UnloadRoots(benchmark::State& state) { FillAndUnload(state, true); }
void BM_UnloadOneTree(benchmark::State& state) { FillAndUnload(state, false); }
BENCHMARK(BM_UnloadRoots)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnloadOneTree)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
