#include "app/Game.h"

#include "app/PhysicsLinesToRender.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "engine/anim/Anim.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInput.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderService.h"
#include "engine/render/RenderTypes.h"
#include "engine/storage/DataDirectory.h"
#include "engine/services/DeveloperConsole.h"
#include "engine/services/Haptics.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/SocialService.h"
#include "engine/storage/Stores.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Ui.h"
#include "velkin/Registration.h"

namespace PaperRoute {
namespace {

// Headless runs advance exactly this much per frame, so they repeat exactly.
constexpr float kHeadlessFrame = 1.0f / 60.0f;

std::atomic<bool> gInterrupted{false};

extern "C" void OnSignal(int) { gInterrupted = true; }

std::filesystem::path ContentDirectory(const Options& options) {
    if (!options.contentDir.empty()) return options.contentDir;
    return PAPERROUTE_DEFAULT_CONTENT;
}

bool LastFrame(const Options& options, long frame) { return options.frames && frame + 1 == *options.frames; }

// Real time since the previous call, after waiting out the rest of the target frame
// period (vsync may already have waited). A target of 0 or less means as fast as possible.
class FrameClock {
public:
    float Tick(int targetFrameRate) {
        using Clock = std::chrono::steady_clock;
        if (targetFrameRate > 0) {
            const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
            const auto due = last_ + period;
            if (Clock::now() < due) std::this_thread::sleep_until(due);
        }
        const auto now = Clock::now();
        const float delta = std::chrono::duration<float>(now - last_).count();
        last_ = now;
        return delta;
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace

int RunGame(const Options& options) {
    // Input scripts are checked before anything runs.
    std::unique_ptr<Engine::ScriptedInput> script;
    if (!options.inputFile.empty()) {
        try {
            script = std::make_unique<Engine::ScriptedInput>(Engine::ScriptedInput::Load(options.inputFile));
        } catch (const Engine::InputScriptError& error) {
            std::fprintf(stderr, "error: %s\n", error.what());
            return 2;
        }
    }
    Engine::RuntimeSettings settings;
    if (options.seed) settings.seed = *options.seed ? *options.seed : 1;
    Engine::Runtime runtime(settings);
    Velkin::RegisterTypes(runtime.Types());
    Engine::RegisterRenderTypes(runtime.Types());
    Engine::RegisterUiTypes(runtime.Types());
    Engine::RegisterPhysicsTypes(runtime.Types());
    Engine::RegisterAnimTypes(runtime.Types());
    Engine::RegisterAudioTypes(runtime.Types());
    runtime.AddService<Engine::TweenService>();
    runtime.AddService<Engine::PhysicsService>();
    runtime.AddService<Engine::DeveloperConsole>();

    // Headless runs draw only when a picture is asked for: offscreen, at the portrait size.
    Engine::RenderService* render = nullptr;
    if (!options.headless || !options.screenshot.empty()) {
        runtime.AddService<PhysicsLinesToRender>(runtime);
        try {
            render = &runtime.AddService<Engine::RenderService>(runtime, Engine::RenderServiceOptions{.offscreen = options.headless});
        } catch (const Engine::Error& error) {
            std::fprintf(stderr, "error: %s\n", error.what());
            return 1;
        }
    }
    // Sound opens only once the window did, so a machine without a display fails with the
    // one line above and nothing else. Headless runs stay silent without saying so; a window
    // without a sound card says it once.
    runtime.AddService<Engine::AudioService>(runtime, options.headless ? Engine::AudioOutput::Silent : Engine::AudioOutput::Device);
    runtime.AddService<Engine::LocalHaptics>(runtime.GetTime());
    // After the render service, so the canvases register as its UI at once; headless too,
    // where scripted taps still reach buttons.
    runtime.AddService<Engine::CanvasService>(runtime);

    try {
        runtime.SetContent(std::make_unique<Engine::ContentLibrary>(ContentDirectory(options), runtime.Types()));
    } catch (const std::exception& error) {
        Engine::Log::Error(error.what());
        return 1;
    }
    if (render) render->Resources().SetContentRoot(ContentDirectory(options));
    const std::filesystem::path dataDir = Engine::ResolveDataDirectory(options.dataDir);
    runtime.AddService<Engine::Stores>(dataDir);
    runtime.AddService<Engine::LocalAnalytics>(dataDir / "analytics.jsonl");
    runtime.AddService<Engine::LocalSocial>();
    if (script)
        runtime.SetInputBackend(std::move(script));
    else if (!options.headless)
        runtime.SetInputBackend(std::make_unique<Engine::SdlInput>(render->Context().NativeWindow()));

    const std::string start = options.scene.empty() ? runtime.Scenes().BuildList().front() : options.scene;
    if (!runtime.Scenes().LoadNow(start)) return 1;

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    FrameClock clock;
    for (long frame = 0; !options.frames || frame < *options.frames; ++frame) {
        if (gInterrupted || runtime.QuitRequested()) break;
        if (!options.headless && !options.screenshot.empty() && LastFrame(options, frame))
            render->RequestScreenshot(options.screenshot.string());
        runtime.Step(options.headless ? kHeadlessFrame : clock.Tick(runtime.TargetFrameRate()));
    }
    int status = 0;
    if (options.headless && render) {
        try {
            render->ReadFrame().WritePng(options.screenshot.string());
        } catch (const Engine::Error& error) {
            Engine::Log::Error(error.what());
            status = 1;
        }
    }
    runtime.Quit();
    return status;
}

}  // namespace PaperRoute
