/*
 * Runs jobs one after another on a thread that the first Push starts. The mutex guards the list
 * and both flags, while changed_ wakes the worker as well as WaitIdle. Once ending_ is set, the
 * worker still empties the list before it returns.
 */
#include "script_queue.h"

#include <utility>

namespace quillo::script {

ScriptQueue::~ScriptQueue() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        ending_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool ScriptQueue::Push(Job job) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (jobs_.size() >= max_waiting_) return false;
        jobs_.push_back(std::move(job));
        if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
    }
    changed_.notify_all();
    return true;
}

void ScriptQueue::WaitIdle() {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [this] { return jobs_.empty() && !running_; });
}

void ScriptQueue::Work() {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        changed_.wait(guard, [this] { return !jobs_.empty() || ending_; });
        if (jobs_.empty()) return;  // ending, and nothing left to run
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set before unlocking, or WaitIdle could see an empty list while the job still runs.
        running_ = true;
        guard.unlock();
        job();
        guard.lock();
        running_ = false;
        changed_.notify_all();
    }
}

}  // namespace quillo::script
