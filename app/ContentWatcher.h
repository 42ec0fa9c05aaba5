#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace Engine {
class Runtime;
}

namespace PaperRoute {

// Reloads the running scene when a file it is made from is saved, so a level designer sees
// an edit within a second without restarting or losing progress (which lives in the
// stores, not the scene).
//
// The folder is watched by a thread of its own through inotify, so a frame costs one look
// at a flag however many files the folder holds, and a game with nothing to do can sleep
// until a save (WaitForSave). A save of a file the running scene does not use (another
// level, a template no part of it places) reloads nothing. Before the running scene is
// touched, the edited content is loaded in full beside it: the scene, its templates, and
// every template and settings asset the running game has asked for; any problem leaves
// the running scene as it is and prints its lines, once per save.
class ContentWatcher {
public:
    ContentWatcher(Engine::Runtime& runtime, std::filesystem::path contentDir);
    ~ContentWatcher();
    ContentWatcher(const ContentWatcher&) = delete;
    ContentWatcher& operator=(const ContentWatcher&) = delete;

    // Call between frames: acts on the saves the thread has seen, if any.
    void Poll();
    // Takes every save made before the call (however recent) and acts on them; true when
    // the scene was reloaded.
    bool CheckNow();
    // Sleeps until a file is saved or `longest` has passed.
    void WaitForSave(std::chrono::milliseconds longest);
    long Reloads() const { return reloads_; }

private:
    class Watch;
    bool Act(std::set<std::string> saved);
    bool Reload();

    Engine::Runtime& runtime_;
    std::filesystem::path root_;
    std::unique_ptr<Watch> watch_;
    long reloads_ = 0;
};

}  // namespace PaperRoute
