// What the replay tools cost a run: the end-state hash against one frame of the same scene
// (the yardstick), and a level played with its input recorded against the same level
// played without (the yardstick).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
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

// A content folder copy with `extra` more files in it (in folders of 1,000), as a working
// copy with generated assets might hold.
std::filesystem::path ContentWithFiles(const TestSupport::TempDir& dir, long extra) {
    const auto root = dir.Path() / "c";
    std::filesystem::copy(PAPERROUTE_SOURCE_DIR "/content", root, std::filesystem::copy_options::recursive);
    for (long i = 0; i < extra; ++i) {
        if (i % 1000 == 0) std::filesystem::create_directories(root / "bulk" / std::to_string(i / 1000));
        std::ofstream(root / "bulk" / std::to_string(i / 1000) / (std::to_string(i) + ".txt")) << i;
    }
    return root;
}

// One mid-level frame of a game watching its content folder of that many more files: the
// watcher's thread reads the kernel's events, a frame only looks at a flag. `slowest_us`
// is the longest frame; compare both with BM_FrameMidLevel.
void BM_FrameMidLevelWatched(benchmark::State& state) {
    TestSupport::TempDir dir;
    auto options = Level1(dir.Path() / "data");
    options.contentDir = ContentWithFiles(dir, state.range(0));
    options.watchContent = true;
    PaperRoute::GameSession session(options);
    session.Start();
    for (int i = 0; i < 900; ++i) session.Step();
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        session.Step();
        slowest = std::max(slowest, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["slowest_us"] = slowest;
}
BENCHMARK(BM_FrameMidLevelWatched)->ArgName("files")->Arg(0)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Yardstick: one listing of the whole folder with every file's time and size, which a
// watcher that polls makes at each look (this one did, four times a second, in a frame).
void BM_ListFolder(benchmark::State& state) {
    TestSupport::TempDir dir;
    const auto root = ContentWithFiles(dir, state.range(0));
    for (auto _ : state) {
        std::size_t files = 0;
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(root, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            std::error_code fileError;
            if (!it->is_regular_file(fileError)) continue;
            benchmark::DoNotOptimize(it->last_write_time(fileError));
            benchmark::DoNotOptimize(it->file_size(fileError));
            ++files;
        }
        benchmark::DoNotOptimize(files);
    }
}
BENCHMARK(BM_ListFolder)->ArgName("files")->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond);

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
