/*
 * Finds the game's data relative to the running binary and judges whether a folder can serve as
 * content. The executable's directory feeds the layout, but the layout's content path is only a
 * candidate: the build-folder fallback is returned without being looked at, so the content check
 * has to follow. Failed lookups come back as an empty path or a message.
 */
#include "app/InstallLayout.h"

#include <fstream>
#include <system_error>

namespace PaperRoute {

std::filesystem::path ExecutableDirectory() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

InstallLayout LayoutBeside(const std::filesystem::path& executableDirectory) {
    const std::filesystem::path share = executableDirectory.parent_path() / "share" / "paperroute";
    std::error_code error;
    // The installed tree wins over the build folder: /opt/game/bin leads to
    // /opt/game/share/paperroute/content.
    if (std::filesystem::is_directory(share / "content", error))
        return {share / "content", std::filesystem::is_directory(share / "fonts", error) ? share / "fonts" : std::filesystem::path()};
    return {executableDirectory / "content", {}};
}

std::string CheckContentDirectory(const std::filesystem::path& dir) {
    const std::string hint = "; point at a content folder with --content DIR";
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error))
        return "no content folder at '" + dir.string() + "'" + hint;
    // The build list is the one file every content folder has; a folder whose listing or
    // build list cannot be read is as good as none.
    std::filesystem::directory_iterator listing(dir, error);
    if (error) return "cannot read the content folder '" + dir.string() + "': " + error.message() + hint;
    if (!std::filesystem::is_regular_file(dir / "build.json", error))
        return "the content folder '" + dir.string() + "' has no build.json" + hint;
    // A regular file may still refuse to open, so opening it tests the read permission.
    if (!std::ifstream(dir / "build.json")) return "cannot read '" + (dir / "build.json").string() + "'" + hint;
    return {};
}

}  // namespace PaperRoute
