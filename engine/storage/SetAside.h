#pragma once

#include <ctime>
#include <filesystem>
#include <system_error>

namespace Engine {

// The sibling name an unreadable store file is moved to: "<name>.unreadable-YYYYMMDD-HHMMSS",
// then "...-HHMMSS-2", "-3", ... for later attempts, so the player (or support) can still
// find when it happened and nothing earlier is ever replaced.
std::filesystem::path SetAsideName(const std::filesystem::path& file, const std::tm& localTime, int attempt);

// Renames `file` to the first free SetAsideName, never replacing an existing file, and
// moves its SQLite companions ("-wal", "-shm") along: a stale write-ahead log left next
// to a fresh store could be replayed into it. Returns the new path of `file` (empty if it
// stayed where it was); `error` is set if anything could not be moved.
std::filesystem::path SetAside(const std::filesystem::path& file, const std::tm& localTime, std::error_code& error);

}  // namespace Engine
