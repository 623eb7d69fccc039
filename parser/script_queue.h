// Runs parsed scripts on a thread of their own, one at a time, in the order they were handed
// over, so a script that waits or starts a slow program never blocks the caller's thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace quillo::script {

class ScriptQueue {
public:
    using Job = std::function<void()>;

    ScriptQueue() = default;
    // Waits for every job handed over, then ends the thread.
    ~ScriptQueue();
    ScriptQueue(const ScriptQueue&) = delete;
    ScriptQueue& operator=(const ScriptQueue&) = delete;

    // Hands a job over and returns at once; the thread starts with the first job.
    void Push(Job job);
    // Returns once every job handed over so far has run.
    void WaitIdle();

private:
    void Work();

    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    bool running_ = false;  // a job is being carried out
    bool ending_ = false;
    std::thread thread_;
};

}  // namespace quillo::script
