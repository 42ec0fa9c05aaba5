#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/BackgroundWork.h"

namespace Engine {
namespace {

// Jobs run on another thread, one at a time, in the order posted.
TEST(BackgroundWork, RunsJobsInOrderOnItsOwnThread) {
    BackgroundWork work(true);
    std::vector<int> order;  // written by the worker only, read after the last job
    std::thread::id ran;
    std::promise<void> last;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(work.Post([&order, &ran, i] {
            order.push_back(i);
            ran = std::this_thread::get_id();
        }));
    ASSERT_TRUE(work.Post([&last] { last.set_value(); }));
    last.get_future().wait();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_NE(ran, std::this_thread::get_id());
}

// Destroying the queue drops what has not begun (its captures are let go at once) and does
// not wait for the job under way, which finishes on its own; a job that throws ends only
// itself.
TEST(BackgroundWork, DroppingTheQueueLetsGoOfJobsNotBegunAndDoesNotWait) {
    auto running = std::make_shared<std::promise<void>>();
    auto release = std::make_shared<std::promise<void>>();
    auto finished = std::make_shared<std::promise<void>>();
    auto notBegun = std::make_shared<int>(0);
    {
        BackgroundWork work(true);
        ASSERT_TRUE(work.Post([] { throw std::runtime_error("a failing job"); }));
        ASSERT_TRUE(work.Post([running, release, finished] {
            running->set_value();
            release->get_future().wait();
            finished->set_value();
        }));
        ASSERT_TRUE(work.Post([notBegun] { ++*notBegun; }));
        running->get_future().wait();
    }
    EXPECT_EQ(notBegun.use_count(), 1) << "the job not begun is still held";
    EXPECT_EQ(*notBegun, 0);
    release->set_value();
    finished->get_future().wait();
}

// Without a worker (a process on one processor) nothing is queued and the caller is told
// to do the work itself.
TEST(BackgroundWork, WithoutAWorkerNothingIsQueued) {
    BackgroundWork work(false);
    auto job = std::make_shared<int>(0);
    EXPECT_FALSE(work.Post([job] { ++*job; }));
    EXPECT_EQ(job.use_count(), 1);
}

}  // namespace
}  // namespace Engine
