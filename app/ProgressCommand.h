#pragma once

#include <filesystem>
#include <string>

namespace PaperRoute {

// `paperroute progress [--reset]`: the progression record as one JSON object, after
// clearing it when asked. Returns the process exit status.
int RunProgressCommand(const std::filesystem::path& dataDir, bool reset, std::string& out);

}  // namespace PaperRoute
