#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace PaperRoute {

// Every problem of a content folder, one "FILE: $.path: message" line each, in the order
// found (build list, scenes, templates, settings assets) and each line once, however many
// files lead to it.
std::vector<std::string> CheckContent(const std::filesystem::path& contentDir);

// `paperroute check [--content DIR]`: prints the problems to stderr and a summary line to
// stdout; 0 when there are none, 1 when there are, 2 on bad arguments.
int RunCheckCommand(const std::vector<std::string>& args);

}  // namespace PaperRoute
