#pragma once

#include <filesystem>
#include <string>

namespace Engine {

// Claims a data folder for one writer: a game, or `progress --reset`. The claim is an
// advisory lock (flock) on the folder's "lock" file, which the system drops when the
// process ends however it ends, so a killed game never leaves the folder claimed.
// Where there is no such lock (a browser build), every claim succeeds.
class DataFolderLock {
public:
    // Creates the folder and the lock file when missing. Never blocks: a folder that
    // another process holds gives a lock with Held() false and Problem() saying so.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool Held() const { return held_; }
    // Why the folder is not held: "in use by another copy of the game", or the system's
    // reason the lock file could not be made.
    const std::string& Problem() const { return problem_; }
    // True when Problem() is another process holding the folder.
    bool InUse() const { return inUse_; }

private:
    int fd_ = -1;
    bool held_ = false;
    bool inUse_ = false;
    std::string problem_;
};

}  // namespace Engine
