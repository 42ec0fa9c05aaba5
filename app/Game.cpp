#include "app/Game.h"

#include "app/Autopilot.h"
#include "app/ContentWatcher.h"
#include "app/FrameRate.h"
#include "app/HumanAutopilot.h"
#include "app/InstallLayout.h"
#include "app/LevelLimit.h"
#include "app/LevelStats.h"
#include "app/MergedInput.h"
#include "app/PhysicsLinesToRender.h"
#include "app/OutputTarget.h"
#include "app/Recorder.h"
#include "app/SaveNotice.h"
#include "app/StateHash.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/anim/Anim.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInput.h"
#include "engine/nav/Nav.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderService.h"
#include "engine/render/Visibility.h"
#include "engine/render/RenderTypes.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/services/DeveloperConsole.h"
#include "engine/services/Haptics.h"
#include "engine/services/LaunchSettings.h"
#include "engine/services/BrowserAnalytics.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/SocialService.h"
#include "engine/storage/Stores.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Ui.h"
#include "velkin/Gameplay/StreetPreview.h"
#include "velkin/Registration.h"

namespace PaperRoute {
namespace {

// Headless runs advance exactly this much per frame, so they repeat exactly.
constexpr float kHeadlessFrame = 1.0f / 60.0f;
// Loading the scene and building the software renderer's shaders, not the game's pace.
constexpr long kFpsWarmUpFrames = 60;

// The signal that asked the run to end (SIGTERM, SIGINT, SIGHUP), 0 while none did.
std::atomic<int> gInterrupted{0};

extern "C" void OnSignal(int signal) { gInterrupted = signal; }

// Without SA_RESTART, so that a call blocked in the kernel (an open() or read() that waits
// on a pipe or a slow disk) returns with EINTR and the run can end.
void CatchEndSignals() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

// How long the end of a run waits for its progress to land (another program may be
// holding the store for a moment) before it says it could not save.
constexpr std::chrono::milliseconds kExitSaveWait{3000};

// The content folder asked for, else the installed one beside the executable.
InstallLayout Layout(const Options& options) {
    InstallLayout layout = LayoutBeside(ExecutableDirectory());
    if (!options.contentDir.empty()) layout.content = options.contentDir;
    return layout;
}

bool LastFrame(const Options& options, long frame) { return options.frames && frame + 1 == *options.frames; }

}  // namespace

std::filesystem::path ContentDirectory(const Options& options) { return Layout(options).content; }

void RegisterGameTypes(Engine::TypeRegistry& types) {
    Velkin::RegisterTypes(types);
    Engine::RegisterRenderTypes(types);
    Engine::RegisterUiTypes(types);
    Engine::RegisterPhysicsTypes(types);
    Engine::RegisterAnimTypes(types);
    Engine::RegisterAudioTypes(types);
    Engine::RegisterNavTypes(types);
}

// Real time since the previous call, after waiting out the rest of the target frame
// period (vsync may already have waited). A target of 0 or less means as fast as possible.
class GameSession::FrameClock {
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

GameSession::GameSession(const Options& options) : options_(options), clock_(std::make_unique<FrameClock>()) { Setup(); }

GameSession::~GameSession() {
    if (started_) {
        runtime_->Quit();  // the quit hooks' last writes (the money, already saved as it changed)
        SaveNow();
    }
    // The stores may go before the analytics as the runtime takes its services down.
    if (analytics_) analytics_->HoldBehind({});
}

// A step that can fail prints or logs why and sets status_, and Setup goes no further. The
// order matters where it is said: what the command line alone can be wrong about (paths, the
// input script) is told before a window opens; the recording settles the seed before the
// runtime is made with it; sound and the canvases come after the window (AddOutputServices
// says why); the renderer learns the content root once the content has loaded; a recording
// starts with the stores' values, so the input is connected after they open.
void GameSession::Setup() {
    const InstallLayout layout = Layout(options_);
    if (!CheckPaths(layout)) return;
    std::unique_ptr<Engine::ScriptedInput> script;
    if (!LoadInputScript(script)) return;
    RecordingHeader replay;
    if (!ApplyRecording(replay)) return;
    if (!ClaimDataFolder(replay)) return;
    CreateRuntime();
    if (!OpenWindow()) return;
    AddOutputServices();
    if (!LoadContent(layout)) return;
    OpenStores(layout, replay);
    AddPlayServices(layout, script.get());
    ConnectInput(layout, std::move(script));
}

std::uint32_t GameSession::RuntimeSeed() const {
    if (!options_.seed) return 0;  // the runtime seeds itself from the system
    // An asked-for 0 must still repeat, and 0 is how the runtime is told to pick its own.
    return *options_.seed ? *options_.seed : 1;
}

bool GameSession::CheckPaths(const InstallLayout& layout) {
    if (const std::string problem = CheckContentDirectory(layout.content); !problem.empty()) {
        std::fprintf(stderr, "error: %s\n", problem.c_str());
        status_ = 2;
        return false;
    }
    // What a run writes besides its progress: never one of the data folder's own files
    // (a usage error), and a target that can be written (else the run could not finish).
    const std::filesystem::path dataDir = Engine::ResolveDataDirectory(options_.dataDir);
    for (const auto& [flag, what, file, status] : {std::tuple{"--record", "the recording", &options_.record, 2},
                                                   std::tuple{"--screenshot", "the screenshot", &options_.screenshot, 1},
                                                   std::tuple{"--level-stats", "the level figures", &options_.levelStats, 1}}) {
        if (file->empty()) continue;
        if (const std::string problem = StoreFileProblem(*file, dataDir); !problem.empty()) {
            std::fprintf(stderr, "error: %s %s: %s\n", flag, file->string().c_str(), problem.c_str());
            status_ = 2;
            return false;
        }
        if (const std::string problem = OutputFileProblem(*file); !problem.empty()) {
            Engine::Log::Error(std::string("Cannot write ") + what + " '" + file->string() + "': " + problem);
            status_ = status;
            return false;
        }
    }
    return true;
}

bool GameSession::LoadInputScript(std::unique_ptr<Engine::ScriptedInput>& script) {
    if (!options_.inputFile.empty()) {
        try {
            script = std::make_unique<Engine::ScriptedInput>(Engine::ScriptedInput::Load(options_.inputFile));
        } catch (const Engine::InputScriptError& error) {
            std::fprintf(stderr, "error: %s\n", error.what());
            status_ = 2;
            return false;
        }
    }
    // The built-in player plays through a script like any other: the given one, or its own.
    if (options_.autoplay != Options::Autoplay::Off && !script) script = std::make_unique<Engine::ScriptedInput>();
    return true;
}

// A recording replays with the seed it was made with unless another is asked for; a run
// being recorded picks its seed here, so the recording can name it.
bool GameSession::ApplyRecording(RecordingHeader& replay) {
    replay = options_.inputFile.empty() ? RecordingHeader{} : RecordingHeader::Read(options_.inputFile);
    if (!replay.error.empty()) {
        std::fprintf(stderr, "error: %s\n", replay.error.c_str());
        status_ = 2;
        return false;
    }
    if (options_.seed && replay.seed && *options_.seed != *replay.seed && !options_.forceSeed) {
        std::fprintf(stderr, "error: --seed %u contradicts the recording, made with seed %u (--force-seed replays it with %u)\n",
                     *options_.seed, *replay.seed, *options_.seed);
        status_ = 2;
        return false;
    }
    if (!options_.seed && replay.seed) options_.seed = replay.seed;
    if (!options_.frames && !options_.levels && replay.endFrame) options_.frames = replay.endFrame;
    replayFrameTimes_ = replay.frameTimes;
    if (!options_.seed && (!options_.record.empty() || options_.autoplay == Options::Autoplay::Human))
        options_.seed = std::random_device{}();
    return true;
}

// A run that saves takes the data folder for itself: a second copy of the game (or a
// progress --reset) on the same folder would otherwise write a mix of both records.
bool GameSession::ClaimDataFolder(const RecordingHeader& replay) {
    if (replay.recording || options_.noSave) return true;  // they write nothing there
    const std::filesystem::path dataDir = Engine::ResolveDataDirectory(options_.dataDir);
    folderLock_ = std::make_unique<Engine::DataFolderLock>(dataDir);
    if (folderLock_->Held()) return true;
    if (folderLock_->InUse()) {
        std::fprintf(stderr, "error: %s (--no-save plays without saving)\n", folderLock_->Problem().c_str());
        status_ = 2;
        return false;
    }
    // A folder the game cannot even make a file in: the stores say so when they open, and
    // the run plays in memory.
    return true;
}

void GameSession::CreateRuntime() {
    Engine::RuntimeSettings settings;
    settings.seed = RuntimeSeed();
    runtime_ = std::make_unique<Engine::Runtime>(settings);
    Engine::Runtime& runtime = *runtime_;
    RegisterGameTypes(runtime.Types());
    Velkin::InstallGameHooks(runtime);
    runtime.AddService<Engine::TweenService>();
    runtime.AddService<Engine::PhysicsService>();
    runtime.AddService<Engine::NavMeshService>();
    runtime.AddService<Engine::DeveloperConsole>();
    // Drawn or not, the cameras' view raises the same visibility hooks, before any drawing.
    runtime.AddService<Engine::VisibilityService>(runtime);
}

bool GameSession::OpenWindow() {
    // Headless runs draw only when a picture is asked for: offscreen, at the portrait size.
    if (options_.headless && options_.screenshot.empty()) return true;
    Engine::Runtime& runtime = *runtime_;
    runtime.AddService<PhysicsLinesToRender>(runtime);
    try {
        render_ = &runtime.AddService<Engine::RenderService>(runtime, Engine::RenderServiceOptions{.offscreen = options_.headless});
        // Without a window the only picture is the last frame's: when the run knows which
        // frame that is, the ones before it are played undrawn (Step releases the last).
        // (--fps measures drawing: there every frame is drawn.)
        if (options_.headless && options_.frames && !options_.fps) render_->HoldDrawing(true);
    } catch (const Engine::Error& error) {
        // Without a display the game can still be watched: the built-in player plays it.
        std::string message = error.what();
        if (!options_.headless && message.starts_with("Cannot open a window"))
            message += " Run with --headless to play without a window, or --headless --autoplay to let the built-in player "
                       "play.";
        std::fprintf(stderr, "error: %s\n", message.c_str());
        status_ = 1;
        return false;
    }
    return true;
}

void GameSession::AddOutputServices() {
    Engine::Runtime& runtime = *runtime_;
    // Sound opens only once the window did, so a machine without a display fails with the
    // one line of OpenWindow and nothing else. Headless runs stay silent without saying so;
    // a window without a sound card says it once.
    runtime.AddService<Engine::AudioService>(runtime, options_.headless ? Engine::AudioOutput::Silent : Engine::AudioOutput::Device);
    runtime.AddService<Engine::LocalHaptics>(runtime.GetTime());
    // After the render service, so the canvases register as its UI at once; headless too,
    // where scripted taps still reach buttons.
    auto& canvases = runtime.AddService<Engine::CanvasService>(runtime);
    if (options_.safeArea) canvases.SetSafeAreaInsets({.top = options_.safeArea->first, .bottom = options_.safeArea->second});
    // A run that names its scene, replays input or lets the built-in player play goes
    // straight into the level: tests, replays and the balance tool never meet the menus.
    const bool straightIntoPlay =
        !options_.scene.empty() || options_.autoplay != Options::Autoplay::Off || !options_.inputFile.empty();
    runtime.AddService<Engine::LaunchSettings>(
        Engine::LaunchSettings::Flags{.skipMenus = straightIntoPlay && !options_.home, .debugOverlay = options_.debugOverlay});
}

bool GameSession::LoadContent(const InstallLayout& layout) {
    try {
        auto owned = std::make_unique<Engine::ContentLibrary>(layout.content, runtime_->Types());
        Engine::ContentLibrary& library = *owned;
        runtime_->SetContent(std::move(owned));
        // A part to preview that is missing or broken says so before anything is played.
        if (!options_.scenePart.empty()) {
            const Engine::ContentLibrary::TemplateLookup part = library.LookUpTemplate(options_.scenePart);
            if (!part.root) throw Engine::Error("--scene-part names no street part: there is no " + part.missingFile);
            runtime_->AddService<Velkin::Gameplay::StreetPreview>(options_.scenePart);
        }
    } catch (const std::exception& error) {
        Engine::Log::Error(error.what());
        status_ = 1;
        return false;
    }
    if (render_) {
        render_->Resources().SetContentRoot(layout.content);
        // An installed game draws text with the fonts it carries; a build uses the system's.
        if (!layout.fonts.empty()) {
            render_->GetRenderer().SetFontPath((layout.fonts / "DejaVuSans.ttf").string(), Engine::FontStyle::Regular);
            render_->GetRenderer().SetFontPath((layout.fonts / "DejaVuSans-Bold.ttf").string(), Engine::FontStyle::Bold);
        }
    }
    return true;
}

// The save, the preferences and the analytics log, with the social service beside them.
void GameSession::OpenStores(const InstallLayout& layout, const RecordingHeader& replay) {
    Engine::Runtime& runtime = *runtime_;
    const std::filesystem::path dataDir = Engine::ResolveDataDirectory(options_.dataDir);
    // A replay starts from the save its recording started from, in memory whatever
    // --data-dir says: watching a replay never moves anyone's progress. --no-save plays
    // on a copy of the folder's progress.
    const bool replayInMemory = replay.recording;
    const bool writes = !replay.recording && !options_.noSave;
    Engine::Stores* opened = nullptr;
    if (replayInMemory) {
        opened = &runtime.AddService<Engine::Stores>();
    } else if (options_.noSave) {
        std::string problem;
        auto save = Engine::KeyValueStore::ReadCopy(dataDir / "save.db", problem);
        auto preferences = Engine::KeyValueStore::ReadCopy(dataDir / "preferences.db", problem);
        if (!save || !preferences) Engine::Log::Error("Cannot read the progress in '" + dataDir.string() + "' (" + problem + "); playing from a fresh start");
        opened = &runtime.AddService<Engine::Stores>(save ? std::move(save) : Engine::KeyValueStore::InMemory(),
                                                     preferences ? std::move(preferences) : Engine::KeyValueStore::InMemory());
    } else {
        opened = &runtime.AddService<Engine::Stores>(dataDir);
    }
    Engine::Stores& stores = *opened;
    stores_ = &stores;
    if (replay.recording) {
        replay.RestoreStart(stores);
        if (const std::string version = ContentVersion(layout.content); version != replay.content)
            Engine::Log::Info("The recording was made on content " + replay.content + ", this is " + version +
                              ": the replay may go differently.");
    }
    // Nor does it add to the player's analytics: the levels were not played again.
    if (!writes) {
        runtime.AddService<ReplayAnalytics>();
    } else {
#ifdef __EMSCRIPTEN__
        // One thread in a page: each write keeps its copy in the page's storage at once
        // (engine/storage/BrowserStorage.h), and analytics go to the console and the endpoint.
        runtime.AddService<Engine::BrowserAnalytics>(options_.analyticsEndpoint);
#else
        // Written from now on as one record per frame, off the main thread; the analytics
        // lines wait for the record they follow.
        stores.DeferWrites();
        analytics_ = &runtime.AddService<Engine::LocalAnalytics>(dataDir / "analytics.jsonl");
        analytics_->HoldBehind({[&stores] { return stores.Mark(); }, [&stores] { return stores.Landed(); }});
        runtime.AddService<SaveNotice>(runtime, stores);
#endif
    }
    runtime.AddService<Engine::LocalSocial>();
}

// What the options add to play: the level limit, the built-in player, the level figures and
// the content watcher.
void GameSession::AddPlayServices(const InstallLayout& layout, Engine::ScriptedInput* script) {
    Engine::Runtime& runtime = *runtime_;
    if (options_.levels) levelLimit_ = &runtime.AddService<LevelLimit>(runtime, *options_.levels);
    if (script && options_.autoplay != Options::Autoplay::Off)
        autopilot_ = &runtime.AddService<Autopilot>(
            runtime, *script, options_.autoplay == Options::Autoplay::Passive ? AutopilotMode::Passive : AutopilotMode::Full);
    if (autopilot_ && options_.autoplay == Options::Autoplay::Human)
        autopilot_->SetHand(std::make_unique<HumanHand>(options_.skill, RuntimeSeed()));
    if (!options_.levelStats.empty()) levelStats_ = &runtime.AddService<LevelStats>(runtime, options_.levelStats);
    if (options_.watchContent) watcher_ = std::make_unique<ContentWatcher>(runtime, layout.content);
}

void GameSession::ConnectInput(const InstallLayout& layout, std::unique_ptr<Engine::ScriptedInput> script) {
    std::unique_ptr<Engine::InputBackend> backend;
    if (script && !options_.headless && options_.inputFile.empty()) {
        // The built-in player in a window: the window's own events still count.
        auto merged = std::make_unique<MergedInput>();
        merged->Add(std::make_unique<Engine::SdlInput>(render_->Context().NativeWindow()));
        merged->Add(std::move(script));
        backend = std::move(merged);
    } else if (script) {
        backend = std::move(script);
    } else if (!options_.headless) {
        backend = std::make_unique<Engine::SdlInput>(render_->Context().NativeWindow());
    }
    if (!options_.record.empty()) {
        RecordingHeader header;
        header.seed = RuntimeSeed();
        header.content = ContentVersion(layout.content);
        header.CaptureStart(runtime_->GetService<Engine::Stores>());
        try {
            auto recorder = std::make_unique<RecordingInput>(std::move(backend), options_.record, header);
            recorder_ = recorder.get();
            backend = std::move(recorder);
        } catch (const Engine::Error& error) {
            std::fprintf(stderr, "error: %s\n", error.what());
            status_ = 2;
            return;
        }
    }
    runtime_->SetInputBackend(std::move(backend));
}

bool GameSession::Start() {
    if (status_ != 0) return false;
    const std::string start = options_.scene.empty() ? runtime_->Scenes().BuildList().front() : options_.scene;
    if (!runtime_->Scenes().LoadNow(start)) {
        status_ = 1;
        return false;
    }
    started_ = true;
    return true;
}

void GameSession::Step(std::optional<float> realDelta) {
    if (!options_.headless && !options_.screenshot.empty() && LastFrame(options_, frame_))
        render_->RequestScreenshot(options_.screenshot.string());
    if (render_ && render_->DrawingHeld() && LastFrame(options_, frame_)) render_->HoldDrawing(false);
    float delta = options_.headless ? kHeadlessFrame : realDelta ? *realDelta : clock_->Tick(runtime_->TargetFrameRate());
    if (const auto recorded = replayFrameTimes_.find(frame_ + 1); recorded != replayFrameTimes_.end()) delta = recorded->second;
    if (recorder_ && !options_.headless) recorder_->NoteFrameTime(frame_ + 1, delta);
    runtime_->Step(delta);
    ++frame_;
    if (recorder_ && !recorder_->WriteError().empty() && status_ == 0) {
        Engine::Log::Error(recorder_->WriteError());
        status_ = 1;
    }
    if (levelStats_ && !levelStats_->WriteError().empty() && status_ == 0) {
        Engine::Log::Error(levelStats_->WriteError());
        status_ = 1;
    }
    if (stores_) stores_->Commit();
    if (analytics_) analytics_->Pump();
    const Engine::SceneManager& scenes = runtime_->Scenes();
    // A broken settings asset or template, read on first use, stops a run without a window
    // just as a broken scene does: what follows would be played without it.
    if (const auto* content = dynamic_cast<const Engine::ContentLibrary*>(runtime_->Content());
        options_.headless && content && content->BrokenFiles() > 0)
        status_ = 1;
    if (scenes.FailedLoads() > failedLoadsSeen_) {
        failedLoadsSeen_ = scenes.FailedLoads();
        // The line is out already. Without a window nobody can act on it: the run ends as
        // failed. A window keeps the scene it has and shows the line on the developer
        // overlay (F1 hides it).
        if (options_.headless) {
            status_ = 1;
        } else if (auto* console = runtime_->FindService<Engine::DeveloperConsole>()) {
            console->Watch("Scene load failed", scenes.LastLoadError());
            console->SetOverlayVisible(true);
        }
    }
    if (watcher_) watcher_->Poll();
}

// A headless game watched for edits runs for a person at a terminal, not for a result:
// with nobody playing it sleeps until a file is saved (stepping four times a second, so a
// signal still ends it), and with the built-in player it keeps to real time instead of
// running flat out.
void GameSession::PaceWatchedHeadless() {
    if (!options_.headless || !watcher_) return;
    if (!autopilot_ && options_.inputFile.empty()) {
        watcher_->WaitForSave(std::chrono::milliseconds(250));
        return;
    }
    (void)clock_->Tick(static_cast<int>(1.0f / kHeadlessFrame + 0.5f));
}

bool GameSession::Finished() const {
    return gInterrupted != 0 || status_ != 0 || runtime_->QuitRequested() || (options_.frames && frame_ >= *options_.frames);
}

bool GameSession::SaveNow() {
    // The last level's line is written as its scene goes, in the quit above.
    if (levelStats_ && !levelStats_->WriteError().empty() && status_ == 0) {
        Engine::Log::Error(levelStats_->WriteError());
        status_ = 1;
    }
    if (!stores_) return true;
    if (stores_->Flush(kExitSaveWait)) {
        if (analytics_) analytics_->Pump();
        return true;
    }
    // Said once: the end of the run and the session's teardown both ask.
    if (!unsavedReported_) std::fprintf(stderr, "error: the progress could not be saved: %s\n", stores_->Problem().c_str());
    unsavedReported_ = true;
    return false;
}

int GameSession::Play() {
    if (!Start()) return status_;
    std::vector<float> frameSeconds;
    auto last = std::chrono::steady_clock::now();
    while (!Finished()) {
        Step();
        PaceWatchedHeadless();
        if (!options_.fps) continue;
        const auto now = std::chrono::steady_clock::now();
        frameSeconds.push_back(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    // A run ended by a signal did not finish: it saves what it has and reports nothing
    // that would pass for a finished run's figures.
    if (const int signal = gInterrupted) {
        SaveNow();
        return 128 + signal;
    }
    PrintRunSummary(frameSeconds);
    const bool saved = SaveNow();
    if (status_ != 0) return status_;
    // The picture is written whether or not the progress could be: it may be what shows why.
    bool pictured = !(!options_.headless && render_ && !render_->ScreenshotError().empty());
    if (options_.headless && render_) {
        // The run ended before the frame it was told of (--levels, a quit): draw where it
        // stopped.
        if (render_->DrawingHeld()) {
            render_->HoldDrawing(false);
            render_->RenderFrame();
        }
        try {
            render_->ReadFrame().WritePng(options_.screenshot.string());
        } catch (const Engine::Error& error) {
            Engine::Log::Error(error.what());
            pictured = false;
        }
    }
    return saved && pictured ? 0 : 1;
}

void GameSession::PrintRunSummary(const std::vector<float>& frameSeconds) const {
    if (options_.fps) std::printf("%s\n", FrameRateLine(SummariseFrameRate(frameSeconds, kFpsWarmUpFrames)).c_str());
    if (options_.stateHash) std::printf("%s\n", StateHashLine(*runtime_).c_str());
    std::fflush(stdout);
}

int RunGame(const Options& options) {
    CatchEndSignals();
    GameSession session(options);
    if (session.Status() != 0) return session.Status();
    return session.Play();
}

}  // namespace PaperRoute
