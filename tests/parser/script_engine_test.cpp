#include "script_engine.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillo::script {
namespace {

// Records what the engine does, from whichever thread; the executor it makes fails the
// statement numbered `fail_at` (1-based) or throws there.
struct Recorder {
    std::mutex lock;
    std::vector<std::string> calls, rejected, failed, refused;
    std::vector<std::thread::id> threads;
    std::size_t fail_at = 0;
    bool throws = false;

    void Add(std::vector<std::string>& to, const std::string& what) {
        std::lock_guard<std::mutex> guard(lock);
        to.push_back(what);
    }
};

class RecordingExecutor : public ScriptExecutor {
public:
    explicit RecordingExecutor(Recorder& r) : r_(r) {}
    bool Run(const std::string& program, const std::string&) override {
        return Call("run " + program);
    }
    bool Open(const std::string& target) override { return Call("open " + target); }
    bool PressKeys(const std::vector<KeyStroke>&) override { return Call("keys"); }
    bool TypeText(const std::string& text) override { return Call("text " + text); }
    bool Window(WindowOp) override { return Call("window"); }
    bool Wait(unsigned ms) override { return Call("wait " + std::to_string(ms)); }
    bool Message(const std::string& text) override { return Call("message " + text); }

private:
    bool Call(const std::string& what) {
        std::lock_guard<std::mutex> guard(r_.lock);
        r_.calls.push_back(what);
        r_.threads.push_back(std::this_thread::get_id());
        if (++made_ == r_.fail_at && r_.throws) throw std::runtime_error("gone");
        return made_ != r_.fail_at;
    }
    Recorder& r_;
    std::size_t made_ = 0;
};

EngineHost HostOf(Recorder& r) {
    EngineHost host;
    host.executor = [&r](int) { return std::make_unique<RecordingExecutor>(r); };
    host.rejected = [&r](const std::string& why) { r.Add(r.rejected, why); };
    host.failed = [&r](const std::string& why) { r.Add(r.failed, why); };
    host.refused = [&r](const std::string& why) { r.Add(r.refused, why); };
    return host;
}

// A rejected command answers 0 and runs nothing; accepted ones answer 1 and run their statements
// in the order handed over, on the queue's thread, never on the caller's.
TEST(HandOver, RunsAcceptedCommandsInOrderOffTheCallersThread) {
    Recorder r;
    const EngineHost host = HostOf(r);
    ScriptQueue queue;
    EXPECT_EQ(HandOver(queue, "*A,,run a.exe,,wait 5", 0, host), 1);
    EXPECT_EQ(HandOver(queue, "*Bad,,frobnicate", 0, host), 0);
    EXPECT_EQ(HandOver(queue, nullptr, 0, host), 0);
    EXPECT_EQ(HandOver(queue, "*B,,message hi", 0, host), 1);
    queue.WaitIdle();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"run a.exe", "wait 5", "message hi"}));
    for (std::thread::id id : r.threads) EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(r.rejected.size(), 1u);
    EXPECT_TRUE(r.failed.empty());
    EXPECT_TRUE(r.refused.empty());
}

// What goes wrong while a command runs is told through `failed`, worded in the language of the
// hand-over; the statements after it do not run.
TEST(HandOver, TellsAFailureInTheLanguageOfTheHandOver) {
    struct Case {
        bool throws;
        int language;
        std::string expected;
    };
    const Case cases[] = {
        {false, 0, FailureText(MessageId::StatementFailed, 0, {"wait 5", "2", "Two"})},
        {false, 1, FailureText(MessageId::StatementFailed, 1, {"wait 5", "2", "Two"})},
        {true, 0, FailureText(MessageId::StoppedUnexpectedly, 0, {"Two"})},
    };
    for (const Case& c : cases) {
        Recorder r;
        r.fail_at = 2;
        r.throws = c.throws;
        const EngineHost host = HostOf(r);
        ScriptQueue queue;
        EXPECT_EQ(HandOver(queue, "*Two,,run a.exe,,wait 5,,message m", c.language, host), 1);
        queue.WaitIdle();
        EXPECT_EQ(r.calls, (std::vector<std::string>{"run a.exe", "wait 5"}));
        EXPECT_EQ(r.failed, std::vector<std::string>{c.expected});
    }
}

// While one command runs and three wait, one more is sound but refused: the answer is still 1,
// `refused` names it, and it never runs.
TEST(HandOver, RefusesACommandBeyondTheQueuesBoundAndStillAcceptsIt) {
    Recorder r;
    EngineHost host = HostOf(r);
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();
    bool first = true;
    host.executor = [&](int) {
        if (first) {
            first = false;
            started.set_value();
            released.wait();
        }
        return std::make_unique<RecordingExecutor>(r);
    };
    ScriptQueue queue;
    ASSERT_EQ(HandOver(queue, "*1,,wait 1", 1, host), 1);
    started.get_future().wait();
    for (const char* waiting : {"*2,,wait 2", "*3,,wait 3", "*4,,wait 4"}) {
        EXPECT_EQ(HandOver(queue, waiting, 1, host), 1);
    }
    EXPECT_EQ(HandOver(queue, "*5,,wait 5", 1, host), 1);
    release.set_value();
    queue.WaitIdle();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"wait 1", "wait 2", "wait 3", "wait 4"}));
    EXPECT_EQ(r.refused, std::vector<std::string>{FailureText(MessageId::QueueFull, 1, {"5"})});
}

}  // namespace
}  // namespace quillo::script
