#pragma once

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace TestSupport {

// Another process (a backup tool, a database browser) holding a store's write lock
// (BEGIN EXCLUSIVE) until told to let go.
class LockHolder {
public:
    explicit LockHolder(const std::filesystem::path& file) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(release_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            sqlite3* db = nullptr;
            char byte = 0;
            if (sqlite3_open(file.c_str(), &db) != SQLITE_OK || sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
                ::_exit(1);
            if (::write(ready[1], "x", 1) != 1) ::_exit(2);
            if (::read(release_[0], &byte, 1) < 0) ::_exit(3);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            ::_exit(0);
        }
        char byte = 0;
        held_ = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~LockHolder() { Release(); }
    bool Held() const { return held_; }
    void Release() {
        if (pid_ <= 0) return;
        if (::write(release_[1], "x", 1) != 1) ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        ::close(release_[0]);
        ::close(release_[1]);
    }

private:
    int release_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool held_ = false;
};

}  // namespace TestSupport
