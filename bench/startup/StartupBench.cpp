// Cold start: the game started headless up to its first simulated frame (boot scene
// loaded, one frame stepped, then it exits), beside its floor, a program linked the same
// way that returns at once. Each iteration starts both, one after the other, so the ratio
// comes from the same moments of a shared machine.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

namespace {

// Seconds from spawning the program to reaping it; negative when it failed.
double Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

void BM_ColdStartFirstFrame(benchmark::State& state) {
    TestSupport::TempDir dir;
    const std::vector<std::string> game = {PAPERROUTE_GAME_PROGRAM, "--headless", "--frames", "1", "--seed", "1",
                                           "--content", PAPERROUTE_SOURCE_DIR "/content", "--data-dir",
                                           dir.Path().string()};
    const std::vector<std::string> floor = {PAPERROUTE_FLOOR_PROGRAM};
    double gameTime = 0, floorTime = 0;
    for (auto _ : state) {
        const double f = Run(floor);
        const double g = Run(game);
        if (f < 0 || g < 0) {
            state.SkipWithError("a program failed to start or exited with an error");
            break;
        }
        floorTime += f;
        gameTime += g;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["game_ms"] = gameTime / n * 1e3;
    state.counters["floor_ms"] = floorTime / n * 1e3;
    state.counters["game_over_floor"] = gameTime / floorTime;
}
BENCHMARK(BM_ColdStartFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// The first frame in a window: the game started with a window, up to its first frame
// shown (then it exits), beside a bare SDL2 window with an OpenGL 3.3 core context cleared
// once and swapped. Needs a display; on a machine without one, run it under Xvfb.
void BM_WindowFirstFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: run it under xvfb-run");
        return;
    }
    TestSupport::TempDir dir;
    const std::vector<std::string> game = {PAPERROUTE_GAME_PROGRAM, "--frames", "1", "--seed", "1",
                                           "--content", PAPERROUTE_SOURCE_DIR "/content", "--data-dir",
                                           dir.Path().string()};
    const std::vector<std::string> bare = {PAPERROUTE_BARE_WINDOW_PROGRAM};
    double gameTime = 0, bareTime = 0;
    for (auto _ : state) {
        const double b = Run(bare);
        const double g = Run(game);
        if (b < 0 || g < 0) {
            state.SkipWithError("a program failed to open its window or exited with an error");
            break;
        }
        bareTime += b;
        gameTime += g;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["game_ms"] = gameTime / n * 1e3;
    state.counters["bare_window_ms"] = bareTime / n * 1e3;
    state.counters["game_over_bare"] = gameTime / bareTime;
}
BENCHMARK(BM_WindowFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(7)->UseRealTime();

}  // namespace
