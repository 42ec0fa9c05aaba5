#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace PaperRoute {

// Where an installed game keeps its data, found from the executable's own location so that
// one package works under any prefix:
//   PREFIX/games/paperroute            (or PREFIX/bin/paperroute)
//   PREFIX/share/paperroute/content/   scenes, templates, settings
//   PREFIX/share/paperroute/fonts/     text fonts of its own, if any (the package has none:
//                                      it reads DejaVu Sans from fonts-dejavu-core)
// A build folder mirrors this with a link `content` beside the executable.
struct InstallLayout {
    std::filesystem::path content;
    std::filesystem::path fonts;  // empty when the game carries no fonts of its own
};

// The directory of the running executable (empty if the system does not say).
std::filesystem::path ExecutableDirectory();

InstallLayout LayoutBeside(const std::filesystem::path& executableDirectory);

// Empty when `dir` can serve as a content folder, else the line that says why not and how to
// point at another.
std::string CheckContentDirectory(const std::filesystem::path& dir);

}  // namespace PaperRoute
