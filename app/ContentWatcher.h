#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace Engine {
class Runtime;
}

namespace PaperRoute {

// Reloads the running scene when a file of the content folder is saved, so a level
// designer sees an edit within a second without restarting or losing progress (which lives
// in the stores, not the scene). The edited content is loaded in full beside the running
// one first; a broken edit leaves the running scene as it is and prints its one error
// line, once per save.
class ContentWatcher {
public:
    ContentWatcher(Engine::Runtime& runtime, std::filesystem::path contentDir);

    // Call between frames. Looks at the folder at most every quarter of a real second, so
    // a headless run does not spend its frames listing files.
    void Poll();
    // Looks now; true when a changed folder was reloaded.
    bool CheckNow();
    long Reloads() const { return reloads_; }

private:
    using Snapshot = std::map<std::string, std::pair<std::int64_t, std::uintmax_t>>;  // time, size
    Snapshot Take() const;
    bool Reload();

    Engine::Runtime& runtime_;
    std::filesystem::path root_;
    Snapshot seen_;
    std::chrono::steady_clock::time_point nextLook_;
    long reloads_ = 0;
};

}  // namespace PaperRoute
