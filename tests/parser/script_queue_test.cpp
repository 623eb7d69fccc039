#include "script_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace quillo::script {
namespace {

// The caller gets its answer while a script still waits, and scripts run one at a time in the
// order they were handed over.
TEST(ScriptQueue, RunsScriptsOneAtATimeInOrderWithoutHoldingTheCaller) {
    ScriptQueue queue;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::mutex lock;
    std::vector<std::string> ran;
    std::atomic<int> running{0};
    int most_at_once = 0;
    auto job = [&](std::string name, bool waits) {
        return [&, name, waits] {
            const int now = ++running;
            if (waits) released.wait();  // a `wait` statement, or a slow start
            {
                std::lock_guard<std::mutex> guard(lock);
                most_at_once = std::max(most_at_once, now);
                ran.push_back(name);
            }
            --running;
        };
    };
    queue.Push(job("first", true));
    queue.Push(job("second", false));
    queue.Push(job("third", false));
    {
        std::lock_guard<std::mutex> guard(lock);
        EXPECT_TRUE(ran.empty()) << "the caller has returned while the first script waits";
    }
    release.set_value();
    queue.WaitIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(most_at_once, 1);
}

// While one job runs, only a few wait; one more is refused and never runs, and once the queue
// has room again jobs are taken as before.
TEST(ScriptQueue, RefusesAJobWhenEnoughWaitAlready) {
    ScriptQueue queue(2);
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();
    std::mutex lock;
    std::vector<std::string> ran;
    auto record = [&](std::string name) {
        return [&, name] {
            std::lock_guard<std::mutex> guard(lock);
            ran.push_back(name);
        };
    };
    ASSERT_TRUE(queue.Push([&] {
        started.set_value();
        released.wait();  // a `wait`, or a message box the user has not closed
    }));
    started.get_future().wait();
    EXPECT_TRUE(queue.Push(record("second")));
    EXPECT_TRUE(queue.Push(record("third")));
    EXPECT_FALSE(queue.Push(record("refused")));
    release.set_value();
    queue.WaitIdle();
    EXPECT_TRUE(queue.Push(record("later")));
    queue.WaitIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"second", "third", "later"}));
}

}  // namespace
}  // namespace quillo::script
