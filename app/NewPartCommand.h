#pragma once

#include <filesystem>
#include <string>

namespace PaperRoute {

struct Options;

// The street part every new one starts from: the ground and the road.
inline constexpr const char* kStreetPartBase = "StreetPart";

// Writes templates/NAME.json in the content folder: a street part on the shared ground
// with a row of coins and a target to move or replace. Returns the file written, or
// throws Engine::Error with one line: NAME is not a plain name, the part exists already
// (it is never overwritten), or the file cannot be written. The part is read back through
// the content loader before this returns, so a file that would not load is not left behind.
std::filesystem::path WriteNewStreetPart(const std::filesystem::path& contentDir, const std::string& name);

// `paperroute new-part NAME [--content DIR]`: 0 when written, 1 when not.
int RunNewPartCommand(const Options& options);

}  // namespace PaperRoute
