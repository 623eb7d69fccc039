// The script engine's side: the executor that writes each action down, the stepping of the
// queue's thread, and the one-line texts of actions.
#include "sim_engine.h"

#include <algorithm>
#include <utility>

#include "testing/memory_storage.h"

namespace quillo::sim {

// Each stroke starts with a space, so the text can follow "keys" directly: kind 0, modifiers 2,
// key 67, no text and count 1 give " [0 2 67  x1]".
std::string StrokeText(const std::vector<script::KeyStroke>& keys) {
    std::string text;
    for (const script::KeyStroke& k : keys) {
        text += " [" + std::to_string(static_cast<int>(k.kind)) + " " +
                std::to_string(k.modifiers) + " " + std::to_string(k.vk) +
                (k.extended ? "e " : " ") + k.text + " x" + std::to_string(k.count) + "]";
    }
    return text;
}

// The Recorder below builds its texts in the same wording, and Program::FinishScript compares the
// two as strings, so a change here needs the same change there.
std::string ActionText(const script::Action& a) {
    using Kind = script::Action::Kind;
    switch (a.kind) {
        case Kind::Run:
            return "run " + a.program + "|" + a.arguments;
        case Kind::Open:
            return "open " + a.text;
        case Kind::Keys:
            return "keys" + StrokeText(a.keys);
        case Kind::Text:
            return "text " + a.text;
        case Kind::Window:
            return "window " + std::to_string(static_cast<int>(a.window));
        case Kind::Wait:
            return "wait " + std::to_string(a.milliseconds);
        case Kind::Message:
            return "message " + a.text;
    }
    return "?";
}

std::string WrittenCp1251(const std::string& text) {
    static const Cp1251CodePage code_page;
    return code_page.ToUtf8(text);
}

SimEngine::SimEngine() {
    host_.lead = nullptr;  // Windows-1251: one byte a character
    host_.written = WrittenCp1251;
    host_.executor = [this](int) { return Begin(); };
    host_.rejected = [](const std::string&) {};
    host_.failed = [this](const std::string& reason) { ran_.boxes.push_back(reason); };
    host_.refused = [this](const std::string& reason) { refusals_.push_back(reason); };
}

// A command still held in Begin would wait forever for a Finish that no longer comes; raising
// allowed_ lets it and any later one through.
SimEngine::~SimEngine() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        allowed_ = kEverything;
    }
    changed_.notify_all();
}

unsigned char SimEngine::HandOver(const std::string& ansi, int language, std::string* refused) {
    refusals_.clear();
    const unsigned char answer = script::HandOver(queue_, ansi.c_str(), language, host_);
    if (!refusals_.empty()) *refused = refusals_.front();
    // An accepted command that came with a refusal met a full queue and was dropped. Counting it
    // would leave TakenNext waiting for a start that never happens.
    if (answer == 1 && refusals_.empty()) {
        std::unique_lock<std::mutex> guard(lock_);
        ++queued_;
        TakenNext(guard);
    }
    return answer;
}

// Needs a command held in Begin: with none, finished_ could never reach the raised allowed_ and
// the wait would not end.
SimEngine::Ran SimEngine::Finish(std::size_t fail_at, bool with_reason) {
    std::unique_lock<std::mutex> guard(lock_);
    // The result and the failure settings are set before allowed_ rises, because the released
    // command uses them without the lock until its Recorder is destroyed.
    ran_ = Ran{};
    fail_at_ = fail_at;
    reason_ = with_reason ? kReason : "";
    ++allowed_;
    changed_.notify_all();
    changed_.wait(guard, [this] { return finished_ == allowed_; });
    TakenNext(guard);
    return ran_;
}

// A command held in Begin counts as running, though none of its actions has run yet.
bool SimEngine::Running() {
    std::lock_guard<std::mutex> guard(lock_);
    return started_ > finished_;
}

class SimEngine::Recorder : public script::ScriptExecutor {
public:
    explicit Recorder(SimEngine& e) : e_(e) {}
    // The executor's destruction marks the command's end, which is what Finish waits for.
    ~Recorder() override {
        {
            std::lock_guard<std::mutex> guard(e_.lock_);
            ++e_.finished_;
        }
        e_.changed_.notify_all();
    }
    bool Run(const std::string& program, const std::string& arguments) override {
        return Did("run " + program + "|" + arguments);
    }
    bool Open(const std::string& target) override { return Did("open " + target); }
    bool PressKeys(const std::vector<script::KeyStroke>& keys) override {
        return Did("keys" + StrokeText(keys));
    }
    bool TypeText(const std::string& text) override { return Did("text " + text); }
    bool Window(script::WindowOp op) override {
        return Did("window " + std::to_string(static_cast<int>(op)));
    }
    bool Wait(unsigned ms) override { return Did("wait " + std::to_string(ms)); }
    bool Message(const std::string& text) override { return Did("message " + text); }
    std::string LastFailure() const override { return e_.reason_; }

private:
    bool Did(std::string action) {
        Ran& ran = e_.ran_;
        if (std::this_thread::get_id() == e_.window_thread_) ran.on_window_thread = true;
        ran.actions.push_back(std::move(action));
        // The size is taken after the push, so fail_at_ counts from 1: with 2, the first action
        // succeeds and the second fails. 0 fails none.
        return ran.actions.size() != e_.fail_at_;
    }
    SimEngine& e_;
};

// Reports the start first, which wakes TakenNext, then holds the command until Finish allows it;
// the wait gives up the lock meanwhile.
std::unique_ptr<script::ScriptExecutor> SimEngine::Begin() {
    std::unique_lock<std::mutex> guard(lock_);
    ++started_;
    changed_.notify_all();
    changed_.wait(guard, [this] { return allowed_ >= started_; });
    return std::make_unique<Recorder>(*this);
}

void SimEngine::TakenNext(std::unique_lock<std::mutex>& guard) {
    // Commands run one at a time, so at most one more than the finished ones has started: 3 queued
    // and 1 finished wait for 2 starts, while 1 queued and 1 finished wait for nothing new.
    changed_.wait(guard, [this] { return started_ == std::min(queued_, finished_ + 1); });
}

}  // namespace quillo::sim
