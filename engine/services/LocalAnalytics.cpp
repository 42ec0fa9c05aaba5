#include "engine/services/LocalAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/services/AnalyticsEventLine.h"
#include "engine/storage/OwnFile.h"

namespace Engine {

LocalAnalytics::LocalAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

LocalAnalytics::~LocalAnalytics() {
    Send();
    Pump();
}

void LocalAnalytics::Pump() {
    if (held_.empty()) return;
    const std::uint64_t landed = gate_.landed ? gate_.landed() : 0;
    if (held_.front().first > landed || !Open()) return;
    while (!held_.empty() && held_.front().first <= landed) {
        std::fputs(held_.front().second.c_str(), out_.get());
        std::fputc('\n', out_.get());
        held_.pop_front();
    }
    if (std::fflush(out_.get()) != 0 || ::fsync(fileno(out_.get())) != 0)
        Log::Error("Analytics events could not be flushed to " + file_.string() + ".");
}

bool LocalAnalytics::Open() {
    if (out_) return true;
    if (openFailed_) return false;
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    // A torn last line (the game died mid-write) is left as it is; the next event starts
    // on a line of its own so no event is glued to it.
    // The log is the game's own file: a link planted in its place is moved aside, and the
    // file is opened without following one (should a link appear in between).
    bool usable = true;
    if (const std::string line = ClaimOwnFile(file_, usable); !line.empty()) Log::Error(line);
    const int fd = usable ? ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644) : -1;
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        usable = false;
    } else if (fd >= 0) {
        out_.reset(::fdopen(fd, "ab"));
        if (!out_) ::close(fd);
    }
    bool torn = false;
    if (out_ && info.st_size > 0) {
        char last = '\n';
        const int in = ::open(file_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (in >= 0) {
            if (::pread(in, &last, 1, info.st_size - 1) == 1) torn = last != '\n';
            ::close(in);
        }
    }
    if (!out_) {
        openFailed_ = true;
        Log::Error("Analytics events can't be written to " + file_.string() + "; they are dropped.");
        return false;
    }
    if (torn) {
        Log::Error("The last line of " + file_.string() + " was cut short by an earlier crash; it is kept and new events follow it on a new line.");
        std::fputc('\n', out_.get());
    }
    return true;
}

void LocalAnalytics::ReportEvent(std::string_view name, const AnalyticsParameters& parameters) {
    pending_.push_back(AnalyticsEventLine(name, parameters));
}

void LocalAnalytics::Send() {
    if (pending_.empty()) return;
    const std::uint64_t mark = gate_.mark ? gate_.mark() : 0;
    for (std::string& line : pending_) held_.emplace_back(mark, std::move(line));
    pending_.clear();
    Pump();
}

}  // namespace Engine
