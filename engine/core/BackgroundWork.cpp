#include "engine/core/BackgroundWork.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace Engine {

struct BackgroundWork::State {
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> jobs;
    bool started = false;
    bool stopped = false;
};

namespace {

// Whether the process may run on more than one processor: only then does a worker take
// work off the game rather than time from it (taskset, a container or a one-core machine
// leave one).
bool HasSpareProcessor() {
#if defined(__linux__)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return CPU_COUNT(&allowed) > 1;
#endif
    return std::thread::hardware_concurrency() != 1;
}

}  // namespace

BackgroundWork::BackgroundWork() : BackgroundWork(HasSpareProcessor()) {}

BackgroundWork::BackgroundWork(bool useThread) : state_(std::make_shared<State>()), useThread_(useThread) {}

BackgroundWork::~BackgroundWork() {
    std::lock_guard lock(state_->mutex);
    state_->stopped = true;
    state_->jobs.clear();
    state_->posted.notify_all();
}

bool BackgroundWork::Post(std::function<void()> job) {
    if (!useThread_) return false;
    std::lock_guard lock(state_->mutex);
    if (!state_->started) {
        try {
            std::thread(
                [state = state_] {
#if defined(__linux__)
                    // The weakest share of a busy processor (1/70 of an ordinary thread's).
                    // Not SCHED_IDLE: a thread of that class is never given a busy core,
                    // and a process whose last thread cannot run cannot finish exiting.
                    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
#endif
                    for (;;) {
                        std::function<void()> next;
                        {
                            std::unique_lock lock(state->mutex);
                            state->posted.wait(lock, [&] { return state->stopped || !state->jobs.empty(); });
                            if (state->stopped) return;
                            next = std::move(state->jobs.front());
                            state->jobs.pop_front();
                        }
                        try {
                            next();
                        } catch (...) {
                            // A job reports its own failures; one that escapes ends only itself.
                        }
                    }
                })
                .detach();
        } catch (const std::system_error&) {
            return false;
        }
        state_->started = true;
    }
    state_->jobs.push_back(std::move(job));
    state_->posted.notify_one();
    return true;
}

}  // namespace Engine
