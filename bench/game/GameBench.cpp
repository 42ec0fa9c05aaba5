// Whole-game costs, headless and without drawing: a level played to its end by the
// built-in player, and a level scene loaded and started (street laid out) from scratch.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Game.h"
#include "engine/core/Runtime.h"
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

// A level played by the built-in player to the next scene: its frames per second and cost
// per frame. The argument is the number of levels passed, as in BM_LoadLevel: 0 plays
// level 1 from the tutorial (the first authored street), 12 a random street of full length
// (8 parts, the densest). Setting the session up (content folder, save store, the level's
// load) is outside the measurement.
void BM_WholeLevel(benchmark::State& state) {
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TestSupport::TempDir dir;
        auto options = Headless(dir.Path());
        options.scene = "Level_1";
        options.levels = 1;
        options.frames = 20000;
        auto session = std::make_unique<PaperRoute::GameSession>(options);
        session->Start();
        if (state.range(0) > 0) {
            session->Runtime().Scenes().FindFirst<Velkin::Databases::GameProgressionDatabase>()->PassedLevels.SetValue(
                static_cast<int>(state.range(0)));
            session->Runtime().Scenes().LoadNow("Level_1");
        }
        const long framesBefore = session->Frame();
        state.ResumeTiming();
        while (!session->Finished()) session->Step();
        state.PauseTiming();
        frames += session->Frame() - framesBefore;
        session.reset();
        state.ResumeTiming();
    }
    state.counters["frames_per_level"] = benchmark::Counter(static_cast<double>(frames) / state.iterations());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["frame_cost"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WholeLevel)->Arg(0)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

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
