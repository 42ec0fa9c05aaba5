#pragma once

#include <functional>
#include <memory>

namespace Engine {

// One worker thread for work done ahead of need (a level's sounds while it loads and
// plays), at the lowest priority: on a machine with a free core it is done beside the
// game, and on a busy one it takes almost nothing from it. Nobody should wait for a job,
// which on a busy machine may come late: whoever needs the result first does the work
// itself. Jobs run one at a time in the order posted. A process that may run on one
// processor only (taskset, a container) gets no worker: a thread there could only take
// time from the game, at the start most of all.
// A job must touch only what it was given (its own copies, state it shares by shared_ptr):
// destroying the queue drops the jobs not begun and does not wait for the one running, so
// a game that quits is not held up by it.
//
//     BackgroundWork work;
//     work.Post([shared] { shared->Make(); });  // false: no threads here, do it yourself
class BackgroundWork {
public:
    BackgroundWork();  // with a worker where the process has a spare processor
    explicit BackgroundWork(bool useThread);
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Queues the job, starting the thread on first use. False when there is no worker
    // (one processor, or a platform without threads); then nothing is queued.
    bool Post(std::function<void()> job);

private:
    struct State;
    std::shared_ptr<State> state_;
    bool useThread_;
};

}  // namespace Engine
