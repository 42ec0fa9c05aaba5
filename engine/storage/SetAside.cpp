#include "engine/storage/SetAside.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace Engine {
namespace {

// Refuses to replace an existing target. RENAME_NOREPLACE makes that atomic; file systems
// without it get a check-then-rename, which is good enough for a single game process.
// The browser's C library has no renameat2 at all.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error) {
#ifndef __EMSCRIPTEN__
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) {
        error.assign(errno, std::generic_category());
        return false;
    }
#endif
    if (std::filesystem::exists(std::filesystem::symlink_status(to))) {
        error = std::make_error_code(std::errc::file_exists);
        return false;
    }
    std::filesystem::rename(from, to, error);
    return !error;
}

}  // namespace

std::filesystem::path SetAsideName(const std::filesystem::path& file, const std::tm& localTime, int attempt) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &localTime);
    std::string name = file.filename().string() + ".unreadable-" + stamp;
    // For save.db at 19:18:50 on 2026-12-22, attempt 1 gives save.db.unreadable-20261222-191850
    // and attempt 2 the same with -2 appended.
    if (attempt > 1) name.append("-").append(std::to_string(attempt));
    return file.parent_path() / name;
}

std::filesystem::path SetAside(const std::filesystem::path& file, const std::tm& localTime, std::error_code& error) {
    constexpr int kMaxAttempts = 1000;
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        error.clear();
        std::filesystem::path target = SetAsideName(file, localTime, attempt);
        if (!RenameNoReplace(file, target, error)) {
            // Only a taken name is worth another attempt; any other error would meet the next name
            // too.
            if (error == std::errc::file_exists) continue;
            return {};
        }
        for (const char* companion : {"-wal", "-shm"}) {
            std::filesystem::path from = file.string() + companion;
            if (!std::filesystem::exists(std::filesystem::symlink_status(from))) continue;
            // The main file has already moved, so its new path is returned with error set; even a
            // taken companion name starts no new attempt.
            if (!RenameNoReplace(from, target.string() + companion, error)) return target;
        }
        return target;
    }
    error = std::make_error_code(std::errc::file_exists);
    return {};
}

}  // namespace Engine
