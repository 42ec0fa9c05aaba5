#pragma once

#include <filesystem>
#include <string>

namespace Engine {

// The files of a data folder are the game's own: a symbolic link (or a pipe, a device, a
// folder) standing under one of their names would have the game write the player's
// progress or its analytics into some other file. ClaimOwnFile moves such an entry aside,
// as an unreadable store is (SetAside: "<name>.unreadable-YYYYMMDD-HHMMSS"), so the game
// starts a fresh file of its own there. A missing file or a regular one is left alone; a
// folder too, but it is not usable.
// Returns the one line to log when something was moved or could not be; empty otherwise.
// `usable` is false when the entry is still there and must not be opened.
std::string ClaimOwnFile(const std::filesystem::path& file, bool& usable);

}  // namespace Engine
