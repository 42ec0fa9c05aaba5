// What each ease costs a frame of 100,000 running float tweens, beside two yardsticks in
// the same run: the linear ease (every ease should stay close to it) and, for the eases
// both have, the tweeny library stepping the same count of tweens with the same ease,
// duration and step, each writing its value where a setter would.
//
// One case per ease; every iteration steps all three sets once and times each on its
// own, so the ratios come from the same moments of a shared, noisy machine.

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"

namespace {

using Engine::Ease;

constexpr int kCount = 100'000;
constexpr float kStep = 1.0f / 64;           // exact in both libraries' units
constexpr float kDuration = 100'000.0f;      // seconds: no tween ends during a run
constexpr std::uint32_t kTweenyStep = 1;     // tweeny's durations are unitless: one unit is one step
constexpr std::uint32_t kTweenyDuration = static_cast<std::uint32_t>(kDuration / kStep);

// The project's side: a runtime whose tween service runs `kCount` tweens of one ease.
struct Ours {
    explicit Ours(Ease ease) : values(kCount, 0.0f) {
        for (float& v : values)
            Engine::Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, kDuration).SetEase(ease);
        runtime.Step(kStep);  // every tween started; DeltaTime() is now one step
    }
    void Frame() {
        tweens.OnUpdate();
        benchmark::DoNotOptimize(values.data());
    }
    Engine::Runtime runtime{Engine::RuntimeSettings{.seed = 1}};
    Engine::TweenService& tweens = runtime.AddService<Engine::TweenService>();
    std::vector<float> values;
};

template <class Easing>
tweeny::tween<float> MakeTweeny(Easing easing) {
    return tweeny::from(0.0f).to(1.0f).during(kTweenyDuration).via(easing);
}

// The same ease in tweeny, when it has it.
std::optional<tweeny::tween<float>> TweenyFor(Ease ease) {
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear: return MakeTweeny(E::linear);
        case Ease::InSine: return MakeTweeny(E::sinusoidalIn);
        case Ease::OutSine: return MakeTweeny(E::sinusoidalOut);
        case Ease::InOutSine: return MakeTweeny(E::sinusoidalInOut);
        case Ease::InQuad: return MakeTweeny(E::quadraticIn);
        case Ease::OutQuad: return MakeTweeny(E::quadraticOut);
        case Ease::InOutQuad: return MakeTweeny(E::quadraticInOut);
        case Ease::InCubic: return MakeTweeny(E::cubicIn);
        case Ease::OutCubic: return MakeTweeny(E::cubicOut);
        case Ease::InOutCubic: return MakeTweeny(E::cubicInOut);
        case Ease::InQuart: return MakeTweeny(E::quarticIn);
        case Ease::OutQuart: return MakeTweeny(E::quarticOut);
        case Ease::InOutQuart: return MakeTweeny(E::quarticInOut);
        case Ease::InQuint: return MakeTweeny(E::quinticIn);
        case Ease::OutQuint: return MakeTweeny(E::quinticOut);
        case Ease::InOutQuint: return MakeTweeny(E::quinticInOut);
        case Ease::InExpo: return MakeTweeny(E::exponentialIn);
        case Ease::OutExpo: return MakeTweeny(E::exponentialOut);
        case Ease::InOutExpo: return MakeTweeny(E::exponentialInOut);
        case Ease::InCirc: return MakeTweeny(E::circularIn);
        case Ease::OutCirc: return MakeTweeny(E::circularOut);
        case Ease::InOutCirc: return MakeTweeny(E::circularInOut);
        case Ease::InElastic: return MakeTweeny(E::elasticIn);
        case Ease::OutElastic: return MakeTweeny(E::elasticOut);
        case Ease::InOutElastic: return MakeTweeny(E::elasticInOut);
        case Ease::InBack: return MakeTweeny(E::backIn);
        case Ease::OutBack: return MakeTweeny(E::backOut);
        case Ease::InOutBack: return MakeTweeny(E::backInOut);
        case Ease::InBounce: return MakeTweeny(E::bounceIn);
        case Ease::OutBounce: return MakeTweeny(E::bounceOut);
        case Ease::InOutBounce: return MakeTweeny(E::bounceInOut);
        default: return std::nullopt;
    }
}

struct Tweeny {
    explicit Tweeny(const tweeny::tween<float>& prototype) : tweens(kCount, prototype), values(kCount, 0.0f) {}
    void Frame() {
        for (std::size_t i = 0; i < tweens.size(); ++i) values[i] = tweens[i].step(kTweenyStep);
        benchmark::DoNotOptimize(values.data());
    }
    std::vector<tweeny::tween<float>> tweens;
    std::vector<float> values;
};

template <class F>
double Seconds(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_EaseSideBySide(benchmark::State& state) {
    const auto ease = static_cast<Ease>(state.range(0));
    state.SetLabel(Engine::EaseName(ease));
    Ours ours(ease);
    Ours linear(Ease::Linear);
    std::optional<Tweeny> peer;
    if (auto prototype = TweenyFor(ease)) peer.emplace(*prototype);
    double oursTime = 0, linearTime = 0, peerTime = 0;
    for (auto _ : state) {
        oursTime += Seconds([&] { ours.Frame(); });
        linearTime += Seconds([&] { linear.Frame(); });
        if (peer) peerTime += Seconds([&] { peer->Frame(); });
    }
    const double frames = static_cast<double>(state.iterations());
    const double perTween = 1e9 / frames / kCount;  // seconds in total -> ns per tween and frame
    state.counters["ns_per_tween"] = oursTime * perTween;
    state.counters["linear_ns_per_tween"] = linearTime * perTween;
    state.counters["over_linear"] = oursTime / linearTime;
    if (peer) {
        state.counters["tweeny_ns_per_tween"] = peerTime * perTween;
        state.counters["tweeny_over_ours"] = peerTime / oursTime;
    }
}
BENCHMARK(BM_EaseSideBySide)
    ->DenseRange(static_cast<int>(Ease::Linear), static_cast<int>(Ease::Custom) - 1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.3);

}  // namespace
