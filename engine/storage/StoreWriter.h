#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/StoreChanges.h"
#include "engine/storage/StoreConnection.h"

namespace Engine {

// Writes the changes of several store files as one record, away from the main thread.
//
// Each batch lands whole or not at all: every file's write lock is taken first (BEGIN
// IMMEDIATE on each), then the changes are written and the files committed one after the
// other. A busy lock (a backup tool, a database browser, another copy of the game) or a
// full disk fails the batch before anything is committed; it stays queued, merged with
// what comes after, and is tried again with a growing pause (0.1 s to 1 s), so what is on
// disk is always the record as the game had it at some moment, never a mix of two. Only a
// failure between the commits of two files (the second hitting a full disk a moment after
// the first succeeded) lands one file early; the rest stays queued as before.
//
// Where threads are not available (a browser build without them) the same tries run on the
// caller's thread, at Submit and Flush, with no waiting on a lock.
class StoreWriter {
public:
    struct Target {
        StoreConnection connection;
        std::filesystem::path file;
    };
    struct State {
        bool unsaved = false;  // something handed in has not landed and the last try failed
        std::string problem;   // why the last try failed, naming the file
    };

    explicit StoreWriter(std::vector<Target> targets);
    // Stops the thread and tries once more; what has not landed then is dropped (Flush
    // first to know).
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Hands in one record's changes, one entry per target in the constructor's order.
    void Submit(std::vector<StoreChanges> batch);
    // Tries at once and waits until everything handed in so far has landed, or `timeout`
    // has passed; true when it landed.
    bool Flush(std::chrono::milliseconds timeout);
    State Status() const;
    // Batches handed in, and of those how many have landed, counted from 1.
    std::uint64_t Submitted() const;
    std::uint64_t Landed() const;

private:
    void Loop();
    // One try at everything in `work`; what landed is removed from it.
    bool TryWrite(std::vector<StoreChanges>& work, std::string& reason);
    bool HasQueued() const;
    // One try on the caller's thread (no threads): queued_ goes out and what failed comes back.
    void TryInline();

    std::vector<Target> targets_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<StoreChanges> queued_;
    std::uint64_t submitted_ = 0;  // batches handed in
    std::uint64_t landed_ = 0;     // of those, how many are on disk
    bool failing_ = false;
    std::string problem_;
    bool retryNow_ = false;
    bool stop_ = false;
    std::thread thread_;  // last: started once everything it reads is set up
};

}  // namespace Engine
