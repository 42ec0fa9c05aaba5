#include "engine/storage/StoreWriter.h"

#include <sqlite3.h>

#include <algorithm>

namespace Engine {
namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

constexpr std::chrono::milliseconds kFirstPause{100};
constexpr std::chrono::milliseconds kLongestPause{1000};

bool Exec(sqlite3* db, const char* sql, std::string* reason) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    if (reason) *reason = sqlite3_errmsg(db);
    return false;
}

void RollBack(sqlite3* db) {
    if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK", nullptr);
}

}  // namespace

StoreWriter::StoreWriter(std::vector<Target> targets) : targets_(std::move(targets)), queued_(targets_.size()) {
    // Without threads a try must never wait for a lock: it would stall the frame.
    if (!kThreads)
        for (Target& target : targets_)
            if (target.connection.db) sqlite3_busy_timeout(target.connection.db.get(), 0);
    if (kThreads) thread_ = std::thread([this] { Loop(); });
}

StoreWriter::~StoreWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    // One last try at what is still queued (a store that was busy may be free by now).
    std::string reason;
    if (HasQueued()) TryWrite(queued_, reason);
}

bool StoreWriter::HasQueued() const {
    return std::any_of(queued_.begin(), queued_.end(), [](const StoreChanges& c) { return !c.Empty(); });
}

void StoreWriter::Submit(std::vector<StoreChanges> batch) {
    {
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < queued_.size() && i < batch.size(); ++i) queued_[i].Merge(std::move(batch[i]));
        ++submitted_;
    }
    if (kThreads)
        wake_.notify_all();
    else
        TryInline();
}

void StoreWriter::TryInline() {
    const std::uint64_t taking = submitted_;
    std::string reason;
    if (!HasQueued() || TryWrite(queued_, reason)) {
        landed_ = taking;
        failing_ = false;
        problem_.clear();
        return;
    }
    failing_ = true;
    problem_ = reason;
}

bool StoreWriter::Flush(std::chrono::milliseconds timeout) {
    if (!kThreads) {
        TryInline();
        return landed_ == submitted_;
    }
    std::unique_lock lock(mutex_);
    const std::uint64_t wanted = submitted_;
    retryNow_ = true;
    wake_.notify_all();
    return wake_.wait_for(lock, timeout, [&] { return landed_ >= wanted; });
}

std::uint64_t StoreWriter::Submitted() const {
    std::lock_guard lock(mutex_);
    return submitted_;
}

std::uint64_t StoreWriter::Landed() const {
    std::lock_guard lock(mutex_);
    return landed_;
}

StoreWriter::State StoreWriter::Status() const {
    std::lock_guard lock(mutex_);
    return {failing_ && landed_ < submitted_, problem_};
}

void StoreWriter::Loop() {
    std::unique_lock lock(mutex_);
    std::chrono::milliseconds pause = kFirstPause;
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || HasQueued() || (retryNow_ && landed_ < submitted_); });
        if (stop_) return;
        retryNow_ = false;
        const std::uint64_t taking = submitted_;
        std::vector<StoreChanges> work(targets_.size());
        work.swap(queued_);
        lock.unlock();
        std::string reason;
        const bool landed = TryWrite(work, reason);
        lock.lock();
        if (landed) {
            landed_ = taking;
            failing_ = false;
            problem_.clear();
            pause = kFirstPause;
            wake_.notify_all();
            continue;
        }
        // Back in front of whatever came in meanwhile, which is newer.
        for (std::size_t i = 0; i < work.size(); ++i) work[i].Merge(std::move(queued_[i]));
        queued_.swap(work);
        failing_ = true;
        problem_ = reason;
        wake_.notify_all();
        wake_.wait_for(lock, pause, [&] { return stop_ || retryNow_; });
        pause = std::min(pause * 2, kLongestPause);
    }
}

bool StoreWriter::TryWrite(std::vector<StoreChanges>& work, std::string& reason) {
    std::vector<std::size_t> open;
    auto fail = [&](std::size_t target, const std::string& why) {
        reason = "'" + targets_[target].file.string() + "': " + why;
        for (std::size_t i : open) RollBack(targets_[i].connection.db.get());
        return false;
    };
    for (std::size_t i = 0; i < work.size(); ++i) {
        if (work[i].Empty()) continue;
        std::string why;
        if (!Exec(targets_[i].connection.db.get(), "BEGIN IMMEDIATE", &why)) return fail(i, why);
        open.push_back(i);
    }
    for (std::size_t i : open) {
        std::string why;
        if (!ApplyChanges(targets_[i].connection, work[i], why)) return fail(i, why);
    }
    while (!open.empty()) {
        const std::size_t i = open.front();
        std::string why;
        if (!Exec(targets_[i].connection.db.get(), "COMMIT", &why)) return fail(i, why);
        work[i] = {};
        open.erase(open.begin());
    }
    return true;
}

}  // namespace Engine
