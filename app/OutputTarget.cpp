#include "app/OutputTarget.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace PaperRoute {

std::string StoreFileProblem(const std::filesystem::path& target, const std::filesystem::path& dataDir) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(target, error), error);
    for (const char* name : {"save.db", "save.db-wal", "save.db-shm", "preferences.db", "preferences.db-wal",
                             "preferences.db-shm", "analytics.jsonl", "lock"}) {
        const std::filesystem::path own = dataDir / name;
        std::error_code sameError;
        const bool same = std::filesystem::equivalent(target, own, sameError) ||
                          (!resolved.empty() &&
                           resolved == std::filesystem::weakly_canonical(std::filesystem::absolute(own, error), error));
        if (same) return "it is the data folder's own file '" + own.string() + "'";
    }
    return {};
}

std::string OutputFileProblem(const std::filesystem::path& file) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) return "it is a directory";
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(folder, error)) return "there is no directory " + folder.string();
    const bool exists = std::filesystem::exists(file, error);
    if (::access(exists ? file.c_str() : folder.c_str(), W_OK) != 0) return std::strerror(errno);
    return {};
}

}  // namespace PaperRoute
