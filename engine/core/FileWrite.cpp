#include "engine/core/FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Error.h"

namespace Engine {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& reason) {
    throw Error("Cannot write '" + file.string() + "': " + reason);
}

std::string Reason(int code) { return std::strerror(code); }

struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    // Closes now, reporting the error some file systems keep until the close.
    int Close() {
        const int code = ::close(fd);
        fd = -1;
        return code;
    }
};

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& file) {
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) Fail(file, Reason(errno));
        if (wrote == 0) Fail(file, "nothing could be written");
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
}

// The file a link names, or `file` itself; refuses what is there but is not a regular file.
std::filesystem::path RegularTarget(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::path target = file;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(file, error))) {
        target = std::filesystem::weakly_canonical(file, error);
        if (error) Fail(file, error.message());
    }
    const auto status = std::filesystem::status(target, error);
    if (std::filesystem::is_directory(status)) Fail(file, "it is a directory");
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        Fail(file, "it is not a regular file");
    return target;
}

}  // namespace

void WriteWholeFile(const std::filesystem::path& file, std::string_view bytes) {
    const std::filesystem::path target = RegularTarget(file);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) Fail(file, "there is no directory '" + folder.string() + "'");
    const std::filesystem::path temporary =
        folder / ("." + target.filename().string() + ".part-" + std::to_string(::getpid()));
    Descriptor out;
    out.fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (out.fd < 0) Fail(file, Reason(errno));
    try {
        WriteAll(out.fd, bytes, file);
        if (::fsync(out.fd) != 0) Fail(file, Reason(errno));
        if (out.Close() != 0) Fail(file, Reason(errno));
        if (::rename(temporary.c_str(), target.c_str()) != 0) Fail(file, Reason(errno));
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
}

void AppendToFile(const std::filesystem::path& file, std::string_view bytes) {
    RegularTarget(file);
    Descriptor out;
    out.fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (out.fd < 0) Fail(file, Reason(errno));
    WriteAll(out.fd, bytes, file);
    if (::fsync(out.fd) != 0 && errno != EINVAL) Fail(file, Reason(errno));
    if (out.Close() != 0) Fail(file, Reason(errno));
}

}  // namespace Engine
