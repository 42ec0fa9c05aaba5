/*
 * Ties a scratch directory to the lifetime of one object: the constructor picks and creates the
 * path, and the destructor deletes the tree.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

namespace Engine::Testing {

// A fresh directory per test, removed with everything in it at the end.
class TempDir {
public:
    TempDir() {
        std::random_device random;
        // Process id plus random number keeps test processes running side by side apart.
        path_ = std::filesystem::temp_directory_path() /
                ("paperroute-storage-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overload reports a failed removal without throwing from the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace Engine::Testing
