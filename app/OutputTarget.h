#pragma once

#include <filesystem>
#include <string>

namespace PaperRoute {

// Why an output flag (--record, --screenshot, --level-stats, balance's --out files) must
// not write `target`: it is one of the data folder's own files (the stores, their logs,
// the analytics, the lock), which a recording or a picture would overwrite. Empty when
// it is not. Links and other names for the same file count as that file.
std::string StoreFileProblem(const std::filesystem::path& target, const std::filesystem::path& dataDir);

// Why `file` cannot be written at all, asked before a run so that a long run does not end
// in a failure it could have been told at the start: a directory, a missing folder, no
// permission. Empty when it can.
std::string OutputFileProblem(const std::filesystem::path& file);

}  // namespace PaperRoute
