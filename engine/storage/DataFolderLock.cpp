#include "engine/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Engine {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
#if defined(__EMSCRIPTEN__)
    (void)folder;
    held_ = true;
#else
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = folder / "lock";
    // Not through a link: the lock file is ours, and a link planted in its place would
    // have the game create or lock some other file.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) {
        problem_ = "cannot open '" + file.string() + "': " + std::strerror(errno);
        return;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem_ = "'" + file.string() + "' is not a regular file";
        return;
    }
    int code = 0;
    do code = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (code != 0 && errno == EINTR);
    // A file system without locks claims nothing, as in a browser: the game still plays.
    if (code != 0 && errno != ENOLCK && errno != EOPNOTSUPP && errno != ENOSYS) {
        inUse_ = errno == EWOULDBLOCK;
        problem_ = inUse_ ? "the data folder '" + folder.string() + "' is in use by another copy of the game"
                          : "cannot lock '" + file.string() + "': " + std::strerror(errno);
        return;
    }
    held_ = true;
#endif
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace Engine
