// Whole-game costs, headless and without drawing: a level played to its end by the
// built-in player, and a level scene loaded and started (street laid out) from scratch.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/Game.h"
#include "bench/game/BareBulletCopy.h"
#include "bench/game/MallocCount.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletWorldAccess.h"
#include "tests/support/TempDir.h"
#include "velkin/Databases/GameProgressionDatabase.h"

namespace {

PaperRoute::Options Headless(const std::filesystem::path& dataDir) {
    PaperRoute::Options options;
    options.headless = true;
    options.autoplay = PaperRoute::Options::Autoplay::Full;
    options.seed = 1;
    options.dataDir = dataDir;
    options.contentDir = PAPERROUTE_SOURCE_DIR "/content";
    return options;
}

// A level played by the built-in player to the next scene. The argument is the number of
// levels passed, as in BM_LoadLevel: 0 plays level 1 from the tutorial (the first authored
// street), 12 a random street of full length (8 parts, the densest). Setting the session
// up (content folder, save store, the level's load) is outside the measurement, and so is
// the yardstick's own stepping; the time is the sum of the frames alone.
//
//   frame_cost        mean seconds of a frame
//   over_bullet_step  frame_cost over what Bullet alone takes for the same frame: the
//                     bodies and colliders of the level's world, copied into a bare Bullet
//                     world every kSampleEvery frames and stepped there, times the fixed
//                     steps a frame runs
//   allocations       heap allocations of the worst frame after the first second of play
//   peak_over_median  the slowest frame after the level's first over the median frame.
//                     Frames that load a scene (the level's end loads the next) are
//                     left out of these two.
//                     The run repeats exactly, so each frame's time is its fastest over
//                     the iterations: a frame the machine itself delayed does not count.
void BM_WholeLevel(benchmark::State& state) {
    constexpr long kSampleEvery = 200;
    constexpr int kBareSteps = 25;
    constexpr long kFirstSecond = 60;
    using Clock = std::chrono::steady_clock;
    long frames = 0;
    double fixedSteps = 0;
    double bareSeconds = 0;
    int bareSamples = 0;
    double totalSeconds = 0;
    std::size_t worstAllocations = 0;
    std::vector<double> fastest;    // per frame of the level, over the iterations
    std::vector<bool> loadFrames;   // per frame: it loaded a scene
    for (auto _ : state) {
        TestSupport::TempDir dir;
        auto options = Headless(dir.Path());
        options.scene = "Level_1";
        options.levels = 1;
        options.frames = 20000;
        auto session = std::make_unique<PaperRoute::GameSession>(options);
        session->Start();
        Engine::Runtime& runtime = session->Runtime();
        if (state.range(0) > 0) {
            runtime.Scenes().FindFirst<Velkin::Databases::GameProgressionDatabase>()->PassedLevels.SetValue(
                static_cast<int>(state.range(0)));
            runtime.Scenes().LoadNow("Level_1");
        }
        const float fixedTimeBefore = runtime.GetTime().FixedTime();
        double seconds = 0;
        std::size_t frame = 0;
        while (!session->Finished()) {
            const Engine::Scene* scene = &runtime.Scenes().Active();
            const std::size_t mallocsBefore = BenchSupport::MallocCount();
            const auto start = Clock::now();
            session->Step();
            const double took = std::chrono::duration<double>(Clock::now() - start).count();
            const std::size_t mallocs = BenchSupport::MallocCount() - mallocsBefore;
            seconds += took;
            // The frame that ends the level loads the next scene: a load, not play.
            const bool loads = &runtime.Scenes().Active() != scene;
            if (frame >= static_cast<std::size_t>(kFirstSecond) && !loads) worstAllocations = std::max(worstAllocations, mallocs);
            if (frame >= loadFrames.size()) loadFrames.push_back(loads);
            if (frame < fastest.size())
                fastest[frame] = std::min(fastest[frame], took);
            else
                fastest.push_back(took);
            ++frame;
            if (frame % kSampleEvery == 0 && !session->Finished())
                if (const auto* physics = runtime.Scenes().Active().FindExtension<Engine::PhysicsWorld>()) {
                    BareBulletCopy bare(Engine::PhysicsDetail::BulletWorldOf(*physics));
                    bareSeconds += bare.MeanStepSeconds(kBareSteps, runtime.GetTime().FixedDeltaTime());
                    ++bareSamples;
                }
        }
        frames += static_cast<long>(frame);
        fixedSteps += (runtime.GetTime().FixedTime() - fixedTimeBefore) / runtime.GetTime().FixedDeltaTime();
        state.SetIterationTime(seconds);
        totalSeconds += seconds;
        session.reset();
    }
    state.counters["frames_per_level"] = benchmark::Counter(static_cast<double>(frames) / state.iterations());
    if (frames > 0) {
        state.counters["frame_cost"] = totalSeconds / static_cast<double>(frames);
        state.counters["fps"] = static_cast<double>(frames) / totalSeconds;
    }
    state.counters["allocations"] = static_cast<double>(worstAllocations);
    if (fastest.size() > 2) {
        std::vector<double> level;
        for (std::size_t i = 1; i < fastest.size(); ++i)
            if (!loadFrames[i]) level.push_back(fastest[i]);
        const double peak = *std::max_element(level.begin(), level.end());
        std::nth_element(level.begin(), level.begin() + static_cast<long>(level.size() / 2), level.end());
        state.counters["peak_over_median"] = peak / level[level.size() / 2];
    }
    if (bareSamples > 0 && frames > 0) {
        const double barePerFrame = bareSeconds / bareSamples * (fixedSteps / static_cast<double>(frames));
        state.counters["bare_bullet_per_frame_us"] = barePerFrame * 1e6;
        state.counters["over_bullet_step"] = totalSeconds / static_cast<double>(frames) / barePerFrame;
    }
}
BENCHMARK(BM_WholeLevel)->Arg(0)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// Replacing the scene with a level and running its first frame, where every component
// starts and the generator lays the street out. The argument is the number of levels
// passed: 0 plays the first authored street (4 parts), 12 a random one of full length (8).
void BM_LoadLevel(benchmark::State& state) {
    TestSupport::TempDir dir;
    auto options = Headless(dir.Path());
    options.autoplay = PaperRoute::Options::Autoplay::Off;
    options.scene = "Level_1";
    PaperRoute::GameSession session(options);
    session.Start();
    session.Runtime().Scenes().FindFirst<Velkin::Databases::GameProgressionDatabase>()->PassedLevels.SetValue(
        static_cast<int>(state.range(0)));
    for (auto _ : state) {
        session.Runtime().Scenes().LoadNow("Level_1");
        session.Step();
    }
}
BENCHMARK(BM_LoadLevel)->Arg(0)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace
