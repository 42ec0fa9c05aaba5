// Heap allocations of a steady frame of a whole level, counted at malloc itself, so that
// what the libraries (Bullet, SQLite, the C++ library) allocate for the game counts too.
// Level loads are left out: the count starts once the level has been played a while.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <vector>

#include "app/Game.h"
#include "bench/game/MallocCount.h"
#include "tests/support/TempDir.h"

namespace {

// Level 1 with the built-in player: after `warmup` frames (the level loaded, its first
// moves made), the allocations of each of the next frames; reported as the median and
// the largest frame. The run stops early when the level ends.
void BM_SteadyFrameMallocs(benchmark::State& state) {
    const long warmup = state.range(0);
    std::vector<double> perFrame;
    for (auto _ : state) {
        state.PauseTiming();
        TestSupport::TempDir dir;
        PaperRoute::Options options;
        options.headless = true;
        options.autoplay = PaperRoute::Options::Autoplay::Full;
        options.seed = 1;
        options.dataDir = dir.Path();
        options.contentDir = PAPERROUTE_SOURCE_DIR "/content";
        options.scene = "Level_1";
        options.levels = 1;
        options.frames = 20000;
        PaperRoute::GameSession session(options);
        session.Start();
        while (!session.Finished() && session.Frame() < warmup) session.Step();
        state.ResumeTiming();
        for (int i = 0; i < 300 && !session.Finished(); ++i) {
            const std::size_t before = BenchSupport::MallocCount();
            session.Step();
            perFrame.push_back(static_cast<double>(BenchSupport::MallocCount() - before));
        }
    }
    if (perFrame.empty()) return;
    std::sort(perFrame.begin(), perFrame.end());
    state.counters["median_mallocs_per_frame"] = perFrame[perFrame.size() / 2];
    state.counters["max_mallocs_per_frame"] = perFrame.back();
    state.counters["frames"] = static_cast<double>(perFrame.size());
}
BENCHMARK(BM_SteadyFrameMallocs)->Arg(300)->Arg(900)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
