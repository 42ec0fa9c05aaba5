#include "engine/storage/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace Engine {
namespace {

std::filesystem::path EnvPath(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::filesystem::path(value) : std::filesystem::path();
}

// $HOME is missing in some service and container environments; the password database
// still knows the home directory there.
std::filesystem::path HomeDirectory() {
    if (auto home = EnvPath("HOME"); !home.empty()) return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path ResolveDataDirectory(const std::filesystem::path& overrideDir) {
    if (!overrideDir.empty()) return overrideDir;
    if (auto xdg = EnvPath("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / "paperroute";
    // With no home at all, a relative directory still lets the game save somewhere.
    return HomeDirectory() / ".local" / "share" / "paperroute";
}

}  // namespace Engine
