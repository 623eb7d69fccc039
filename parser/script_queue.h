// Runs parsed scripts on a thread of their own, one at a time, in the order they were handed
// over, so a script that waits or starts a slow program never blocks the caller's thread. Only
// a few wait behind the one running: a command drawn while many are still to run would act long
// after, on whatever window is then in front.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace quillo::script {

class ScriptQueue {
public:
    using Job = std::function<void()>;

    // How many jobs may wait while one runs, unless told otherwise.
    static constexpr std::size_t kMaxWaiting = 3;

    explicit ScriptQueue(std::size_t max_waiting = kMaxWaiting) : max_waiting_(max_waiting) {}
    // Waits for every job handed over, then ends the thread.
    ~ScriptQueue();
    ScriptQueue(const ScriptQueue&) = delete;
    ScriptQueue& operator=(const ScriptQueue&) = delete;

    // Hands a job over and returns at once (true); the thread starts with the first job. When
    // max_waiting jobs already wait, the job is refused (false) and never runs.
    bool Push(Job job);
    // Returns once every job handed over so far has run.
    void WaitIdle();

private:
    void Work();

    std::mutex lock_;
    std::condition_variable changed_;
    const std::size_t max_waiting_;
    std::deque<Job> jobs_;  // waiting, not the one running
    bool running_ = false;  // a job is being carried out
    bool ending_ = false;
    std::thread thread_;
};

}  // namespace quillo::script
