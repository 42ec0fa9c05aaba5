#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

// The largest content file the game reads (a scene, template, settings asset or the build
// list); the shipped ones are a few kilobytes, the largest well under one megabyte.
inline constexpr std::uintmax_t kMaxContentFileBytes = 16u << 20;

// Reads a whole regular file of at most `maxBytes`. A pipe, a device (a link to /dev/zero)
// or a directory is refused without being read, and without blocking: the file is opened
// non-blocking, so a FIFO nobody writes to cannot hang the caller. A file that grows past
// the limit while it is read is refused too. On failure `problem` says why in words that
// follow "expected" ("a regular file, not a pipe or device", "a file of at most 16 MiB").
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes, std::string& problem);

}  // namespace Engine
