#include "engine/storage/OwnFile.h"

#include <ctime>

#include "engine/storage/SetAside.h"

namespace Engine {

std::string ClaimOwnFile(const std::filesystem::path& file, bool& usable) {
    usable = true;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(file, error);
    if (status.type() == std::filesystem::file_type::not_found || std::filesystem::is_regular_file(status)) return {};
    // A folder may hold the player's own things: it is left where it is, and not used.
    if (std::filesystem::is_directory(status)) {
        usable = false;
        return {};
    }
    const char* what = std::filesystem::is_symlink(status) ? "a link" : "not a regular file";
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::filesystem::path aside = SetAside(file, local, error);
    const std::string name = "'" + file.string() + "'";
    if (error || aside.empty()) {
        usable = false;
        return "Storage: " + name + " is " + what + ", not the game's own file, and could not be moved aside (" +
               error.message() + "); it is not used";
    }
    return "Storage: " + name + " was " + what + ", not the game's own file; moved it to '" + aside.string() +
           "' and started a fresh one";
}

}  // namespace Engine
