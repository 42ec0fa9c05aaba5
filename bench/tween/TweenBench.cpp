// Cost of the tween service: per-tween update time, allocations of creating and
// killing with a warm pool and of a steady frame, and the cost of killing everything.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"

namespace {

// Every allocation of the process goes through the operators below.
std::size_t gAllocations = 0;

void* Allocate(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    ++gAllocations;
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

// A runtime with `count` float tweens that run far longer than any benchmark.
struct Fixture {
    explicit Fixture(int count) : values(static_cast<std::size_t>(count), 0.0f) {
        for (float& v : values) Engine::Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1e6f);
        runtime.Step(1.0f / 60);  // every tween started; DeltaTime() is now one frame
    }
    Engine::Runtime runtime{Engine::RuntimeSettings{.seed = 1}};
    Engine::TweenService& tweens = runtime.AddService<Engine::TweenService>();
    std::vector<float> values;
};

void BM_UpdateRunningFloatTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Fixture f(count);
    for (auto _ : state) {
        f.tweens.OnUpdate();
        benchmark::DoNotOptimize(f.values.data());
    }
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateRunningFloatTweens)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

void BM_SteadyFrameAllocations(benchmark::State& state) {
    Fixture f(10'000);
    f.tweens.OnUpdate();
    const std::size_t before = gAllocations;
    for (auto _ : state) f.tweens.OnUpdate();
    state.counters["allocations_per_frame"] =
        static_cast<double>(gAllocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMicrosecond);

// Create and kill one tween the way game code does: a getter, a setter, a completion
// callback, an id and a target.
void BM_CreateAndKillWarmPool(benchmark::State& state) {
    Fixture f(0);
    Engine::Scene& scene = f.runtime.Scenes().ReplaceWithEmpty("Bench");
    Engine::Transform& box = scene.CreateObject("Box").GetTransform();
    float value = 0;
    int completions = 0;
    auto once = [&] {
        Engine::Tweens::To([&value] { return value; }, [&value](float x) { value = x; }, 1.0f, 0.5f)
            .SetEase(Engine::Ease::OutBack)
            .SetId("pulse")
            .SetTarget(Engine::Ref<Engine::Object>(box))
            .OnComplete([&completions, &value] { completions += value > 0; })
            .Kill();
        Engine::Tweens::Move(box, {1, 2, 3}, 0.25f).Kill();
    };
    for (int i = 0; i < 100; ++i) once();  // warm the pool
    const std::size_t before = gAllocations;
    for (auto _ : state) once();
    state.counters["allocations_per_create_kill"] =
        static_cast<double>(gAllocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CreateAndKillWarmPool);

// Kill-all as a scene exit does it: the tweens are running (started: true) or were
// only just made (started: false).
void BM_KillAll(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool started = state.range(1) != 0;
    Engine::Runtime runtime{Engine::RuntimeSettings{.seed = 1}};
    Engine::TweenService& tweens = runtime.AddService<Engine::TweenService>();
    runtime.Step(1.0f / 60);
    std::vector<float> values(static_cast<std::size_t>(count), 0.0f);
    for (auto _ : state) {
        state.PauseTiming();
        for (float& v : values) Engine::Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f);
        if (started) tweens.OnUpdate();
        state.ResumeTiming();
        benchmark::DoNotOptimize(tweens.KillAll());
    }
}
BENCHMARK(BM_KillAll)->ArgNames({"tweens", "started"})->Args({100'000, 1})->Args({100'000, 0})->Unit(benchmark::kMillisecond);

}  // namespace
