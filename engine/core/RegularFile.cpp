#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace Engine {
namespace {

struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

std::string LimitText(std::uintmax_t maxBytes) {
    return maxBytes >= (1u << 20) && maxBytes % (1u << 20) == 0 ? std::to_string(maxBytes >> 20) + " MiB"
                                                                 : std::to_string(maxBytes) + " bytes";
}

}  // namespace

std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes, std::string& problem) {
    Descriptor in;
    in.fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in.fd < 0) {
        problem = "a readable file";
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(in.fd, &info) != 0) {
        problem = "a readable file";
        return std::nullopt;
    }
    if (S_ISDIR(info.st_mode)) {
        problem = "a file, not a directory";
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = "a regular file, not a pipe or device";
        return std::nullopt;
    }
    const std::string tooLarge = "a file of at most " + LimitText(maxBytes);
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        problem = tooLarge;
        return std::nullopt;
    }
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    char probe = 0;
    for (;;) {
        // One byte past the size it had is how a file still growing shows itself.
        char* into = filled < bytes.size() ? bytes.data() + filled : &probe;
        const std::size_t room = filled < bytes.size() ? bytes.size() - filled : 1;
        const ssize_t got = ::read(in.fd, into, room);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem = "a readable file";
            return std::nullopt;
        }
        if (got == 0) break;
        if (filled >= bytes.size()) {
            problem = tooLarge + " (it grew while it was read)";
            return std::nullopt;
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace Engine
