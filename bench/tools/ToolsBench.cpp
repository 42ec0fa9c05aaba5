// What the replay tools cost a run: the end-state hash against one frame of the same scene
// (the yardstick), and a level played with its input recorded against the same level
// played without (the yardstick).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/Game.h"
#include "app/StateHash.h"
#include "engine/core/Runtime.h"
#include "tests/support/TempDir.h"

namespace {

PaperRoute::Options Level1(const std::filesystem::path& dataDir) {
    PaperRoute::Options options;
    options.headless = true;
    options.autoplay = PaperRoute::Options::Autoplay::Full;
    options.seed = 1;
    options.dataDir = dataDir;
    options.contentDir = PAPERROUTE_SOURCE_DIR "/content";
    options.scene = "Level_1";
    return options;
}

// Mid-level: the street laid out, papers, effects and attackers about.
struct MidLevel {
    TestSupport::TempDir dir;
    std::unique_ptr<PaperRoute::GameSession> session;
    MidLevel() {
        session = std::make_unique<PaperRoute::GameSession>(Level1(dir.Path()));
        session->Start();
        for (int i = 0; i < 900; ++i) session->Step();
    }
};

void BM_StateHash(benchmark::State& state) {
    MidLevel level;
    for (auto _ : state) benchmark::DoNotOptimize(PaperRoute::StateHash(level.session->Runtime()));
    std::size_t objects = 0;
    for (Engine::Scene* scene : level.session->Runtime().Scenes().Loaded()) objects += scene->Objects().size();
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_StateHash)->Unit(benchmark::kMicrosecond);

// Yardstick: one frame of the same scene, as the built-in player plays it.
void BM_FrameMidLevel(benchmark::State& state) {
    MidLevel level;
    for (auto _ : state) level.session->Step();
}
BENCHMARK(BM_FrameMidLevel)->Unit(benchmark::kMicrosecond);

// Level 1 played to its end; the argument says whether the input is recorded.
void BM_WholeLevelRecorded(benchmark::State& state) {
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TestSupport::TempDir dir;
        auto options = Level1(dir.Path());
        options.levels = 1;
        options.frames = 20000;
        if (state.range(0)) options.record = dir.Path() / "run.txt";
        auto session = std::make_unique<PaperRoute::GameSession>(options);
        session->Start();
        state.ResumeTiming();
        while (!session->Finished()) session->Step();
        state.PauseTiming();
        frames += session->Frame();
        session.reset();
        state.ResumeTiming();
    }
    state.counters["frame_cost"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WholeLevelRecorded)->ArgName("recorded")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
