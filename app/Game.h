#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/CommandLine.h"

namespace Engine {
class DataFolderLock;
class LocalAnalytics;
class RenderService;
class Stores;
class Runtime;
class ScriptedInput;
class TypeRegistry;
}  // namespace Engine

namespace PaperRoute {

class Autopilot;
class ContentWatcher;
class RecordingInput;
class LevelLimit;
class LevelStats;
struct InstallLayout;
struct RecordingHeader;

// The engine with the game's types, services, content and input installed as the options
// ask. Tests and benchmarks drive it frame by frame; RunGame plays it to the end.
class GameSession {
public:
    explicit GameSession(const Options& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Non-zero when the session could not be set up (the reason was printed or logged):
    // 1 the window, content or start scene could not be used, 2 bad input.
    int Status() const { return status_; }

    // Waits for the progress to land; false, with one line, when it could not be saved (or
    // the level figures could not be written). Play calls it at the end.
    bool SaveNow();
    // Loads the start scene (the boot scene unless the options name one).
    bool Start();
    // One frame: the fixed headless step, or the real time since the last frame. A caller
    // whose frames are paced by someone else (the browser's animation frames) gives the
    // frame's length instead, and the session does not wait.
    void Step(std::optional<float> realDelta = std::nullopt);
    // Whether the frame loop should stop (interrupted, window closed, level limit reached,
    // or, without a window, a scene the run needs could not be loaded: Status() is then 1).
    bool Finished() const;
    // The frame loop up to --frames, with the screenshot; returns the exit status.
    int Play();
    // What a run prints when it ends (--fps over the given frame lengths, --state-hash);
    // Play calls it, a loop of the caller's after its last frame.
    void PrintRunSummary(const std::vector<float>& frameSeconds) const;

    Engine::Runtime& Runtime() { return *runtime_; }
    Autopilot* GetAutopilot() { return autopilot_; }
    const LevelLimit* GetLevelLimit() const { return levelLimit_; }
    long Frame() const { return frame_; }
    ContentWatcher* GetContentWatcher() { return watcher_.get(); }

private:
    class FrameClock;
    void Setup();
    // The steps of Setup, in its order.
    bool CheckPaths(const InstallLayout& layout);
    bool LoadInputScript(std::unique_ptr<Engine::ScriptedInput>& script);
    bool ApplyRecording(RecordingHeader& replay);
    bool ClaimDataFolder(const RecordingHeader& replay);
    void CreateRuntime();
    bool OpenWindow();
    void PaceWatchedHeadless();
    void AddOutputServices();
    bool LoadContent(const InstallLayout& layout);
    void OpenStores(const InstallLayout& layout, const RecordingHeader& replay);
    void AddPlayServices(const InstallLayout& layout, Engine::ScriptedInput* script);
    void ConnectInput(const InstallLayout& layout, std::unique_ptr<Engine::ScriptedInput> script);
    // The seed the runtime is made with: 0 (the system's) unless the options or the
    // recording name one.
    std::uint32_t RuntimeSeed() const;

    Options options_;
    int status_ = 0;
    std::unique_ptr<Engine::DataFolderLock> folderLock_;  // before the runtime: held until it is gone
    std::unique_ptr<Engine::Runtime> runtime_;
    std::unique_ptr<FrameClock> clock_;
    std::unique_ptr<ContentWatcher> watcher_;
    RecordingInput* recorder_ = nullptr;      // owned by the runtime, as its input backend
    std::map<long, float> replayFrameTimes_;  // a replayed window run's frame lengths
    Engine::RenderService* render_ = nullptr;
    LevelStats* levelStats_ = nullptr;               // owned by the runtime
    Engine::Stores* stores_ = nullptr;               // owned by the runtime
    Engine::LocalAnalytics* analytics_ = nullptr;    // owned by the runtime; null when nothing is saved
    Autopilot* autopilot_ = nullptr;
    LevelLimit* levelLimit_ = nullptr;
    long frame_ = 0;
    bool started_ = false;
    bool unsavedReported_ = false;
    int failedLoadsSeen_ = 0;
};

// The content folder the options name, else the installed one.
std::filesystem::path ContentDirectory(const Options& options);
// Every component and asset type the game's content may name.
void RegisterGameTypes(Engine::TypeRegistry& types);

// Plays the game as the options say and returns the process exit status:
// 0 success, 1 the content or start scene could not be used, 2 bad input.
int RunGame(const Options& options);

}  // namespace PaperRoute
