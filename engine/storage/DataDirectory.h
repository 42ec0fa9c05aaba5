#pragma once

#include <filesystem>

namespace Engine {

// Where the game keeps its save store, preferences and logs: the explicit override (the
// --data-dir flag) if non-empty, else $XDG_DATA_HOME/paperroute, else
// $HOME/.local/share/paperroute. A relative $XDG_DATA_HOME is ignored, as the XDG base
// directory rules ask. Nothing is created here; KeyValueStore::Open creates what it needs.
std::filesystem::path ResolveDataDirectory(const std::filesystem::path& overrideDir);

}  // namespace Engine
