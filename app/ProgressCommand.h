#pragma once

#include <filesystem>
#include <string>

namespace PaperRoute {

// `paperroute progress [--reset]`: the progression record as one JSON object, after
// clearing it when asked (the shop's purchases too). Once something was bought or worn a
// "Shop" entry follows, naming items by the shop catalog of `content` (by their save bit
// when the catalog cannot be read). Returns the process exit status.
int RunProgressCommand(const std::filesystem::path& dataDir, bool reset, std::string& out,
                       const std::filesystem::path& content = {});

}  // namespace PaperRoute
