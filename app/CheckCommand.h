#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace PaperRoute {

// Every problem of a content folder, one "FILE: $.path (OBJECT): expected ..." line each, in the order
// found (build list, scenes, templates, settings assets) and each line once, however many
// files lead to it.
std::vector<std::string> CheckContent(const std::filesystem::path& contentDir);

// `paperroute check`: prints the problems to stderr and a summary line to stdout (none with
// --quiet); 0 when there are none, 1 when there are, 2 when there is no content folder.
// With --fields it lists every settings class's fields instead.
int RunCheckCommand(const Options& options);

// Each settings class with its fields: required or the default, and the range.
void PrintSettingsFields();

}  // namespace PaperRoute
