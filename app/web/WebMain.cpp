// The game in a browser page: the page's query string stands for the command line, the
// browser's animation frames drive the frame loop, and what the desktop prints goes to the
// console.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/ProgressCommand.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderService.h"

namespace PaperRoute {
namespace {

// What the page sees: the content and fonts are packed into the page's file system at
// these places, and the stores live under the data folder (BrowserStorage keeps them).
constexpr const char* kContentDir = "/content";
constexpr const char* kDataDir = "/paperroute";
// A state hash is only comparable between runs of the same frame lengths: with one asked
// for, every frame is the desktop's headless 1/60 s, however long the browser took.
constexpr float kFixedFrame = 1.0f / 60.0f;
// Fixed frames run faster than they are shown where drawing is slow (software WebGL): up
// to this many per animation frame, only the last drawn, while they fit in its time.
constexpr int kMostFixedFramesPerShown = 8;
constexpr double kFixedFramesBudgetMs = 12;
// A tab in the background gets no frames; coming back must not be one huge step.
constexpr float kLongestFrame = 0.1f;

EM_JS(char*, PageQuery, (), {
    var query = location.search.length > 1 ? location.search.substring(1) : "";
    return stringToNewUTF8(query);
});

// The page's own status line (the shell's), for a person looking at it.
EM_JS(void, ShowStatus, (const char* text), {
    if (Module.setStatus) Module.setStatus(UTF8ToString(text));
});

// The one-file playable says so before the program starts (make_pages.py).
EM_JS(bool, IsPlayable, (), { return !!Module.playable; });

// Milliseconds since the page began loading.
EM_JS(double, PageTime, (), { return performance.now(); });

struct WebGame {
    std::unique_ptr<GameSession> session;
    bool fixedFrames = false;
    double lastFrame = 0;
    std::vector<float> frameSeconds;     // between animation frames
    std::vector<float> simulateSeconds;  // the game's work per frame but drawing
    std::vector<float> drawSeconds;      // building and drawing the picture
};

float Mean(const std::vector<float>& values) {
    double total = 0;
    for (float v : values) total += v;
    return values.empty() ? 0.0f : static_cast<float>(total / static_cast<double>(values.size()));
}

float Median(std::vector<float> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<long>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Once the run ends: the game's work per frame, and the frames drawn per second of real
// time. The page's clock ticks in steps of 0.1 ms or so: for the short simulated frames
// the mean says more than the median.
void PrintBrowserFigures(const WebGame& game) {
    double total = 0;
    for (float f : game.frameSeconds) total += f;
    std::printf("browser frames %zu simulate-mean-ms %.4f simulate-median-ms %.3f draw-median-ms %.3f drawn-fps %.1f\n",
                game.simulateSeconds.size(), 1000.0 * Mean(game.simulateSeconds), 1000.0 * Median(game.simulateSeconds),
                1000.0 * Median(game.drawSeconds),
                total > 0 ? static_cast<double>(game.frameSeconds.size()) / total : 0.0);
}

void Frame(void* data) {
    WebGame& game = *static_cast<WebGame*>(data);
    GameSession& session = *game.session;
    if (session.Finished()) {
        emscripten_cancel_main_loop();
        session.PrintRunSummary(game.frameSeconds);
        PrintBrowserFigures(game);
        std::printf("run ended with status %d\n", session.Status());
        std::fflush(stdout);
        return;
    }
    const double now = emscripten_get_now();
    const float since = static_cast<float>((now - game.lastFrame) / 1000.0);
    game.lastFrame = now;
    if (session.Frame() > 0) game.frameSeconds.push_back(since);
    auto* render = session.Runtime().FindService<Engine::RenderService>();
    // The frames not shown: their time is all simulation.
    if (game.fixedFrames && render && session.Frame() > 0) {
        render->HoldDrawing(true);
        for (int i = 1; i < kMostFixedFramesPerShown && !session.Finished(); ++i) {
            const double start = emscripten_get_now();
            session.Step(kFixedFrame);
            const double end = emscripten_get_now();
            game.simulateSeconds.push_back(static_cast<float>((end - start) / 1000.0));
            if (end - now > kFixedFramesBudgetMs) break;
        }
        render->HoldDrawing(false);
        if (session.Finished()) return;
    }
    const double start = emscripten_get_now();
    session.Step(game.fixedFrames ? kFixedFrame : std::clamp(since, 0.0f, kLongestFrame));
    const float step = static_cast<float>((emscripten_get_now() - start) / 1000.0);
    const float draw = render ? render->LastRenderSeconds() : 0.0f;
    game.drawSeconds.push_back(draw);
    game.simulateSeconds.push_back(std::max(0.0f, step - draw));
    if (session.Frame() == 1) {
        std::printf("first frame drawn at %.0f ms\n", PageTime());
        std::fflush(stdout);
        ShowStatus("");
    }
}

int Run() {
    const std::unique_ptr<char, decltype(&std::free)> query(PageQuery(), &std::free);
    ParseResult parsed = ParseQueryString(query.get());
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "error: %s\n", parsed.error.c_str());
        ShowStatus(("error: " + parsed.error).c_str());
        return 2;
    }
    Options& options = parsed.options;
    Engine::Log::SetConsoleVerbosity(options.verbosity);
    options.contentDir = kContentDir;
    options.dataDir = kDataDir;
    if (options.command == Options::Command::Progress) {
        std::string record;
        const int status = RunProgressCommand(options.dataDir, options.reset, record);
        std::printf("progress %s", record.c_str());
        std::fflush(stdout);
        return status;
    }
    // An advert makes no network request of its own.
    if (IsPlayable()) options.analyticsEndpoint.clear();
    // The page lives on after main returns: the game must too.
    static WebGame game;
    game.session = std::make_unique<GameSession>(options);
    game.fixedFrames = options.stateHash;
    if (!game.session->Start()) {
        ShowStatus("The game could not start: see the console.");
        return game.session->Status() ? game.session->Status() : 1;
    }
    game.lastFrame = emscripten_get_now();
    emscripten_set_main_loop_arg(Frame, &game, 0, false);
    return 0;
}

}  // namespace
}  // namespace PaperRoute

int main() {
    try {
        return PaperRoute::Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
    }
    return 1;
}
