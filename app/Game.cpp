#include "app/Game.h"

#include <atomic>
#include <csignal>
#include <cstdio>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInput.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/Stores.h"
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
    if (!options.headless) {
        std::fprintf(stderr, "error: this build has no window yet. Run with --headless to play without a window.\n");
        return 1;
    }

    Engine::RuntimeSettings settings;
    if (options.seed) settings.seed = *options.seed ? *options.seed : 1;
    Engine::Runtime runtime(settings);
    Velkin::RegisterTypes(runtime.Types());

    try {
        runtime.SetContent(std::make_unique<Engine::ContentLibrary>(ContentDirectory(options), runtime.Types()));
    } catch (const std::exception& error) {
        Engine::Log::Error(error.what());
        return 1;
    }
    runtime.AddService<Engine::Stores>(Engine::ResolveDataDirectory(options.dataDir));
    if (script) runtime.SetInputBackend(std::move(script));

    const std::string start = options.scene.empty() ? runtime.Scenes().BuildList().front() : options.scene;
    if (!runtime.Scenes().LoadNow(start)) return 1;

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    for (long frame = 0; !options.frames || frame < *options.frames; ++frame) {
        if (gInterrupted || runtime.QuitRequested()) break;
        runtime.Step(kHeadlessFrame);
    }
    runtime.Quit();
    return 0;
}

}  // namespace PaperRoute
