#pragma once

#include <map>
#include <memory>

#include "app/CommandLine.h"

namespace Engine {
class RenderService;
class Runtime;
class ScriptedInput;
class TypeRegistry;
}  // namespace Engine

namespace PaperRoute {

class Autopilot;
class ContentWatcher;
class RecordingInput;
class LevelLimit;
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

    // Loads the start scene (the boot scene unless the options name one).
    bool Start();
    // One frame: the fixed headless step, or the real time since the last frame.
    void Step();
    // Whether the frame loop should stop (interrupted, window closed, level limit reached,
    // or, without a window, a scene the run needs could not be loaded: Status() is then 1).
    bool Finished() const;
    // The frame loop up to --frames, with the screenshot; returns the exit status.
    int Play();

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
    RecordingHeader ApplyRecording();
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
    std::unique_ptr<Engine::Runtime> runtime_;
    std::unique_ptr<FrameClock> clock_;
    std::unique_ptr<ContentWatcher> watcher_;
    RecordingInput* recorder_ = nullptr;      // owned by the runtime, as its input backend
    std::map<long, float> replayFrameTimes_;  // a replayed window run's frame lengths
    Engine::RenderService* render_ = nullptr;
    Autopilot* autopilot_ = nullptr;
    LevelLimit* levelLimit_ = nullptr;
    long frame_ = 0;
    bool started_ = false;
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
