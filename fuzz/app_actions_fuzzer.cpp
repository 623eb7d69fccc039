// The whole program on the in-memory platform, driven by a sequence of actions: everything a
// user, the hook library, the timer and the disk can do, in any order. The bytes up to the
// first NUL are the gesture.ini the program starts from (so the settings-file corpus seeds this
// target as it is); the rest decide the actions. Nested loops run as they do in the program:
// every pump of the message queue takes the next action, so actions arrive inside recordings,
// recognitions, playbacks, start-point moves, fades and message boxes. After every action the
// invariants of the whole program are checked; a failure aborts with its message.
//
//   QUILLO_SIM_PRINT=1 app_actions_fuzzer FILE   replays FILE as a readable list of actions
//   QUILLO_SIM_SKIP=name,...                     leaves out the named checks or actions (below);
//                                                by default everything is checked
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <deque>
#include <exception>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "commands/command_list.h"
#include "commands/command_text.h"
#include "hookra/gesture_filter.h"
#include "hookra/hook_protocol.h"
#include "core/dispatch.h"
#include "testing/memory_app.h"
#include "shell/main_form.h"
#include "core/texts.h"
#include "model/direction.h"
#include "storage/number_syntax.h"
#include "storage/profile_document.h"
#include "shell/startup_lists.h"
#include "script_engine.h"
#include "script_queue.h"

namespace {

using namespace quillo;

// ---------------------------------------------------------------------------------------------
// Switches for faults that are being mended elsewhere: each leaves out one check or one action,
// so that the run can look further. Named in QUILLO_SIM_SKIP, comma-separated.
struct Skips {
    bool button_code_while_off = false;   // the button code stays set while gestures are off
    bool empty_symbol = false;            // a symbol without directions is complete
    bool second_recording = false;        // Button2 (or a double click) during a recording
    bool list1_during_recording = false;  // List1 enabled (and used) during a recording
    bool unreadable_file = false;         // the action that makes gesture.ini unreadable

    static Skips FromEnvironment() {
        Skips s;
        const char* env = std::getenv("QUILLO_SIM_SKIP");
        const std::string list = env != nullptr ? std::string(",") + env + "," : "";
        auto has = [&](const char* name) {
            return list.find(std::string(",") + name + ",") != std::string::npos;
        };
        s.button_code_while_off = has("button_code_while_off");
        s.empty_symbol = has("empty_symbol");
        s.second_recording = has("second_recording");
        s.list1_during_recording = has("list1_during_recording");
        s.unreadable_file = has("unreadable_file");
        return s;
    }
};

const Skips& Skip() {
    static const Skips skips = Skips::FromEnvironment();
    return skips;
}

bool Printing() {
    static const bool print = std::getenv("QUILLO_SIM_PRINT") != nullptr;
    return print;
}

// Thrown when the program ends its process (Exit, a close request) or dies in a write.
struct ProcessEnded {};

// Counts itself in `n` while it lives (when it counts at all).
class Within {
public:
    explicit Within(int& n, bool counts = true) : n_(n), by_(counts ? 1 : 0) { n_ += by_; }
    ~Within() { n_ -= by_; }
    Within(const Within&) = delete;
    Within& operator=(const Within&) = delete;

private:
    int& n_;
    int by_;
};

constexpr int kMaxDepth = 24;          // nested pumps that may start another loop
constexpr int kWindDownPumps = 2000;   // pumps allowed to end every loop once input ran out
constexpr int kPumpsPerInputByte = 4;  // pumps allowed per byte of input (a hang otherwise)

// ---------------------------------------------------------------------------------------------
// The platform pieces the memory platform leaves to the tests.

class SimClock : public Clock {
public:
    void Sleep(std::uint32_t ms) override { now += ms; }
    // Every reading finds time moved on, as a fade loop that does not pump sees it.
    std::uint32_t TickCount() override { return now += 25; }
    std::uint32_t now = 0;
};

// The system keeps the cursor on the screen, wherever a program or the mouse sends it.
// Every reading is shown to the recognition model (Program::CursorRead).
class Program;
class SimCursor : public Cursor {
public:
    explicit SimCursor(Program& p) : program_(p) {}
    Point Position() override;
    void MoveTo(Point p) override {
        position = {p.x < 0 ? 0 : p.x > 1023 ? 1023 : p.x, p.y < 0 ? 0 : p.y > 767 ? 767 : p.y};
    }
    Point position{300, 300};

private:
    Program& program_;
};

// The shell records every launch, and the recognition model checks it as it happens.
class SimShell : public MemoryShell {
public:
    explicit SimShell(Program& p) : program_(p) {}
    void Open(const std::string& file, const std::string& dir) override;
    bool ParseScript(const std::string& command, int language_index) override;

private:
    Program& program_;
};

class SimDialogs : public Dialogs {
public:
    explicit SimDialogs(Program& p) : program_(p) {}
    void ShowError(const std::string& text) override;
    bool Confirm(const std::string& caption, const std::string& question) override;
    void ShowScriptError(const std::string& text) override;
    void Beep() override {}

private:
    Program& program_;
};

class SimWindow : public MemoryMainWindow {
public:
    explicit SimWindow(Program& p) : program_(p) {}
    void Close() override;
    void ExitProcess() override { throw ProcessEnded{}; }
    void ShowAbout(const std::string&, const std::string&, const std::string&) override;

private:
    Program& program_;
};

// The replayed clicks go through the hook library as injected input, at once.
class SimDesktop : public MemoryDesktop {
public:
    explicit SimDesktop(Program& p) : program_(p) {}
    void SynthesiseClick(MouseButton button, Point at) override;

private:
    Program& program_;
};

// One file with the disk's faults.
// How the file meets the next start: another program holds it for a moment (a few reads) or
// throughout start-up, or it cannot be read at all.
enum class StartFault { None, HeldForAMoment, HeldThroughout, Unreadable };

class SimStore : public FileStore {
public:
    FileRead Read(const std::string& path) override {
        if (unreadable) {
            // Every write while the file cannot be read is refused before it reaches the disk.
            ++refusals;
            return FileRead::Unreadable();
        }
        if (held) {
            ++refusals;
            return FileRead::Held();
        }
        if (held_reads > 0) {
            --held_reads;
            return FileRead::Held();
        }
        auto it = files.find(path);
        if (it == files.end()) return FileRead::Missing();
        return FileRead::Of(it->second);
    }
    bool Replace(const std::string& path, const std::string& bytes) override {
        if (read_only || refuse_next) {
            refuse_next = false;
            ++refusals;
            return false;
        }
        if (cut_next) {
            // The temporary file is written, the process dies before the rename.
            files[path + ".tmp"] = bytes;
            cut = true;
            throw ProcessEnded{};
        }
        auto it = files.find(path);
        if (it != files.end() && it->second == bytes) ++unchanged_replaces;
        files[path] = bytes;
        return true;
    }
    std::map<std::string, std::string> files;
    bool read_only = false, refuse_next = false, cut_next = false, unreadable = false;
    bool held = false;   // another program holds the file
    int held_reads = 0;  // it lets go after this many reads
    bool cut = false;
    int refusals = 0;
    int unchanged_replaces = 0;                // replaces with the bytes the file held already
    StartFault next_start = StartFault::None;  // chosen during this run, met by the next start
};

// ---------------------------------------------------------------------------------------------
// The script engine: parser/'s own hand-over, queue and runner, joined to the simulation as
// parser.dll joins them to Windows, with an executor that writes each action down instead of
// carrying it out. The queue runs its jobs on its own thread, as in the DLL; the simulation
// steps it so that every run goes the same way: after a hand-over it waits until the thread has
// taken the job it may take, and a command runs past its start only when the simulation lets it
// (the action "the script engine finishes the command it runs"), the simulation's thread waiting
// until it has ended and the thread has taken the next one.

// An action as the executor was asked to carry it out, in one line.
std::string StrokeText(const std::vector<script::KeyStroke>& keys) {
    std::string text;
    for (const script::KeyStroke& k : keys) {
        text += " [" + std::to_string(static_cast<int>(k.kind)) + " " +
                std::to_string(k.modifiers) + " " + std::to_string(k.vk) +
                (k.extended ? "e " : " ") + k.text + " x" + std::to_string(k.count) + "]";
    }
    return text;
}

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

// The system's code page of the simulation, as the engine's messages turn it into UTF-8.
std::string WrittenCp1251(const std::string& text) {
    static const Cp1251CodePage code_page;
    return code_page.ToUtf8(text);
}

class SimEngine {
public:
    // What a command accepted and queued must do when it runs.
    struct Expected {
        std::string name;
        std::vector<script::Action> actions;
        int language;
    };
    // What the last command run did.
    struct Ran {
        std::vector<std::string> actions;
        std::vector<std::string> boxes;  // the engine's boxes, as the user sees them
        bool on_window_thread = false;
    };

    SimEngine() {
        host_.lead = nullptr;  // Windows-1251: one byte a character
        host_.written = WrittenCp1251;
        host_.executor = [this](int) { return Begin(); };
        host_.rejected = [](const std::string&) {};
        host_.failed = [this](const std::string& reason) { ran_.boxes.push_back(reason); };
        host_.refused = [this](const std::string& reason) { refusals_.push_back(reason); };
    }
    // The process ends: whatever waits runs, and the queue's thread ends.
    ~SimEngine() {
        {
            std::lock_guard<std::mutex> guard(lock_);
            allowed_ = kEverything;
        }
        changed_.notify_all();
    }
    SimEngine(const SimEngine&) = delete;
    SimEngine& operator=(const SimEngine&) = delete;

    // The hand-over as parser.dll's ParseScript makes it; `refused` receives the engine's notice
    // when the queue refused the command.
    unsigned char HandOver(const std::string& ansi, int language, std::string* refused) {
        refusals_.clear();
        const unsigned char answer = script::HandOver(queue_, ansi.c_str(), language, host_);
        if (!refusals_.empty()) *refused = refusals_.front();
        if (answer == 1 && refusals_.empty()) {
            std::unique_lock<std::mutex> guard(lock_);
            ++queued_;
            TakenNext(guard);
        }
        return answer;
    }

    // Lets the command that runs go to its end, statement `fail_at` (1-based; 0 none) failing,
    // with a reason of the executor's own or without; returns what it did.
    Ran Finish(std::size_t fail_at, bool with_reason) {
        std::unique_lock<std::mutex> guard(lock_);
        ran_ = Ran{};
        fail_at_ = fail_at;
        reason_ = with_reason ? kReason : "";
        ++allowed_;
        changed_.notify_all();
        changed_.wait(guard, [this] { return finished_ == allowed_; });
        TakenNext(guard);
        return ran_;
    }

    bool Running() {
        std::lock_guard<std::mutex> guard(lock_);
        return started_ > finished_;
    }

    static constexpr const char* kReason = "the window is gone";

private:
    static constexpr std::size_t kEverything = static_cast<std::size_t>(-1);

    // Records each action on the queue's thread; ends the job it was made for when destroyed.
    class Recorder : public script::ScriptExecutor {
    public:
        explicit Recorder(SimEngine& e) : e_(e) {}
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
            return ran.actions.size() != e_.fail_at_;
        }
        SimEngine& e_;
    };

    // On the queue's thread: a job has been taken; it goes on once the simulation lets it.
    std::unique_ptr<script::ScriptExecutor> Begin() {
        std::unique_lock<std::mutex> guard(lock_);
        ++started_;
        changed_.notify_all();
        changed_.wait(guard, [this] { return allowed_ >= started_; });
        return std::make_unique<Recorder>(*this);
    }

    // Waits until the queue's thread has taken the next job, when one waits.
    void TakenNext(std::unique_lock<std::mutex>& guard) {
        changed_.wait(guard, [this] { return started_ == std::min(queued_, finished_ + 1); });
    }

    const std::thread::id window_thread_ = std::this_thread::get_id();
    script::EngineHost host_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::size_t queued_ = 0, started_ = 0, finished_ = 0, allowed_ = 0;
    std::size_t fail_at_ = 0;  // of the command running
    std::string reason_;
    Ran ran_;
    std::vector<std::string> refusals_;
    // Last: ended first, once every job it holds has run.
    script::ScriptQueue queue_;
};

// How a fresh load of the file (`found`) differs from the table the program holds, or nothing.
// Symbols without directions are never written (a recording ended before its first direction,
// a continued symbol emptied with Backspace and ended with Esc, the command bound to such a
// symbol): trailing ones may be missing, and the others are not compared. They never fire.
// A text reloads as it is held, or as the profile rules read the held text (trimmed, one pair of
// quotes taken off). Either counts: reading is not idempotent, and a text that a start-up read
// from a quoted value (" x" held as  x) reloads as itself, not trimmed once more.
bool ReadsBackAs(const std::string& held, const std::string& found) {
    return held == found || ValueAsRead(held) == found;
}

std::string SavedDifference(const SymbolTable& held, const SymbolTable& found) {
    char text[160];
    int kept = held.Count;
    while (kept > found.Count && held.Lengths[kept - 1] == 0) --kept;
    if (kept != found.Count) {
        std::snprintf(text, sizeof text, "%d symbols, not %d", found.Count, held.Count);
        return text;
    }
    for (int i = 0; i < found.Count; ++i) {
        if (held.Lengths[i] == 0) continue;
        if (held.Lengths[i] != found.Lengths[i] ||
            !std::equal(held.Directions[i].begin(), held.Directions[i].begin() + held.Lengths[i],
                        found.Directions[i].begin())) {
            std::snprintf(text, sizeof text, "symbol %d with other directions", i);
            return text;
        }
        if (!ReadsBackAs(held.Commands[i], found.Commands[i])) {
            return "symbol " + std::to_string(i) + " with the command \"" + found.Commands[i] +
                   "\", not \"" + held.Commands[i] + "\"";
        }
    }
    return {};
}

// Command-list entries equal to an earlier one with the letters A to Z folded, as the add
// compares them.
int DuplicateEntries(const std::vector<std::string>& entries) {
    std::vector<std::string> seen;
    int duplicates = 0;
    for (const std::string& entry : entries) {
        std::string f = FoldAsciiCase(entry);
        if (std::find(seen.begin(), seen.end(), f) != seen.end()) {
            ++duplicates;
        } else {
            seen.push_back(std::move(f));
        }
    }
    return duplicates;
}

bool SameTable(const SymbolTable& a, const SymbolTable& b) {
    return a.Count == b.Count && a.Lengths == b.Lengths && a.Directions == b.Directions &&
           a.Commands == b.Commands;
}

// ---------------------------------------------------------------------------------------------
// The action stream.

// Every action of every input, and how far the inputs reach, reported when the process ends:
// replaying a corpus (-runs=0) measures what its inputs do.
struct ActionCount {
    ~ActionCount() {
        std::fprintf(stderr, "app_actions: %llu actions executed\n", total);
        std::fprintf(stderr,
                     "app_actions reach: %llu starts, %llu of them with command-list entries, "
                     "%llu with 3 symbols or more; %llu command-list entries chosen, %llu deleted; "
                     "%llu delete questions, %llu answered OK, %llu of those with commands on "
                     "later rows; %llu launches, %llu of them chosen among equally long "
                     "symbols\n",
                     starts, starts_with_entries, starts_with_symbols, entries_chosen,
                     entries_deleted, delete_questions, deletions_confirmed,
                     deletions_with_later_commands, launches, launches_with_ties);
    }
    unsigned long long total = 0;
    unsigned long long starts = 0, starts_with_entries = 0, starts_with_symbols = 0;
    unsigned long long entries_chosen = 0, entries_deleted = 0;
    unsigned long long delete_questions = 0, deletions_confirmed = 0;
    unsigned long long deletions_with_later_commands = 0, launches = 0, launches_with_ties = 0;
} g_action_count;

struct Input {
    explicit Input(const std::uint8_t* data, std::size_t size) : fdp(data, size) {}
    ~Input() { g_action_count.total += static_cast<unsigned long long>(actions); }
    FuzzedDataProvider fdp;
    int actions = 0;
    bool Exhausted() { return fdp.remaining_bytes() == 0; }
};

void Print(int depth, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Print(int depth, const char* format, ...) {
    if (!Printing()) return;
    std::fprintf(stderr, "%*s", depth * 2, "");
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

// A report of the hook library, posted to the main window at a moment.
struct Report {
    std::int32_t wParam, lParam;
    std::uint32_t posted_at;
};

const char* ReportName(std::int32_t wParam, std::int32_t lParam) {
    switch (wParam) {
        case hookproto::kLeftDown:
            return "left press";
        case hookproto::kLeftUp:
            return "left release";
        case hookproto::kMiddleDown:
            return "middle press";
        case hookproto::kMiddleUp:
            return "middle release";
        case hookproto::kRightDown:
            return "right press";
        case hookproto::kRightUp:
            return "right release";
        case hookproto::kReplayLeft:
            return "replay left click";
        case hookproto::kReplayMiddle:
            return "replay middle click";
        case hookproto::kReplayRight:
            return "replay right click";
        case hookproto::kShiftKey:
            return lParam < 0 ? "Shift up" : "Shift down";
        default:
            return "?";
    }
}

// What the user does that only the hook library sees, by the hook action's choice.
enum class RawInput {
    LeftPress,
    LeftRelease,
    MiddlePress,
    MiddleRelease,
    RightPress,
    RightRelease,
    OtherKey,     // a key that is no Shift, pressed and released
    ScriptShift,  // the script engine types Shift (a tagged press and release)
    LeftShiftDown,
    LeftShiftUp,
    LeftShiftUpUnseen,  // Left Shift released where the hook never sees it (a secure desktop)
    RightShiftDown,
    RightShiftUp,
};
constexpr int kRawInputs = 13;
const char* const kRawInputNames[kRawInputs] = {"left press",
                                                "left release",
                                                "middle press",
                                                "middle release",
                                                "right press",
                                                "right release",
                                                "a key other than Shift",
                                                "the script engine types Shift",
                                                "Left Shift down",
                                                "Left Shift up",
                                                "Left Shift up, unseen by the hook",
                                                "Right Shift down",
                                                "Right Shift up"};

const char* const kScaleTexts[] = {"", "0", "1", "15", "40", "x", "-5", "99999", "2147483647"};
const char* const kMslTexts[] = {
    "",  "Copy,,keys ^c",           "COPY,,keys ^C", "Notes,,run notepad.exe",
    "x", "Блокнот,,run notepad.exe"};
const char* const kFiles[] = {"C:\\Tools\\app.exe", "C:\\Мои документы\\план.txt", "C:\\a b\\c.bat",
                              "\\\\server\\share\\x.exe"};
const char kKeys[] = {27, 8, 13, 'a', 'Z', '7', ' ', '*', ','};

// ---------------------------------------------------------------------------------------------
// One run of the program, from start-up until its process ends.

class Program {
public:
    Program(Input& input, std::map<std::string, std::string> files, StartFault fault)
        : in_(input), cursor_(*this), dialogs_(*this), shell_(*this), form_(*this) {
        store_.files = std::move(files);
        start_fault_ = fault;
        switch (fault) {
            case StartFault::HeldForAMoment:
                store_.held_reads = 4;  // a few hundred milliseconds of waiting
                break;
            case StartFault::HeldThroughout:
                store_.held = true;  // let go once start-up is over
                break;
            case StartFault::Unreadable:
                store_.unreadable = true;
                break;
            case StartFault::None:
                break;
        }
        controls_.Lang.items = {"English", "Russian"};
        ConnectHandlers(app_);
        // The recording loops, counted: a pump inside Button2Click is inside a recording.
        controls_.Button2.onClick = [this] {
            Within recording(recordings_);
            Button2Click(app_);
        };
        // A click of Button1 that finds the recogniser stopped starts a recognition loop: the
        // cursor readings inside it are the loop's, the first one its anchor.
        controls_.Button1.onClick = [this] {
            const bool enabled = controls_.Button1.Enabled();
            if (enabled) ClearModel();  // every click clears the counters
            Frame frame(*this, enabled && app_.state.Stopped ? Loop::Recognition : Loop::Other);
            Button1Click(app_);
            const Frame::State& ended = frames_.back();
            if (ended.fires >= 0 && std::uncaught_exceptions() == 0) {
                Fail(
                    "the recognition rules choose symbol %d to fire (\"%s\"); nothing was "
                    "launched",
                    ended.fires, ended.launch.c_str());
            }
        };
        desktop_.details = {{0, 0, 800, 600}, false};
    }

    // Start-up as the window layer runs it, then the main loop until the input runs out; ends
    // with the process (ProcessEnded), or returns when the input is used up.
    void Run() {
        ArmPump();
        file_at_start_ = File();
        Do([this] { FormCreate(app_); });
        if (start_fault_ == StartFault::HeldForAMoment && settings_.ReadOnlySession()) {
            Fail("start-up did not wait for a file held for a moment");
        }
        if (start_fault_ == StartFault::HeldThroughout) store_.held = false;
        form_.ShowMainWindow();  // the first showing, and its activation hides it
        Do([this] { FormActivate(app_); });
        started_ = true;
        // A file written by hand may hold an entry twice; the program adds none.
        start_duplicates_ = DuplicateEntries(controls_.MSL.items);
        ++g_action_count.starts;
        if (controls_.MSL.Count() > 0) ++g_action_count.starts_with_entries;
        if (app_.table.Count >= 3) ++g_action_count.starts_with_symbols;
        Check("after start-up");
        if (expected_after_start_ && !file_faults()) {
            const std::string difference = SavedDifference(*expected_after_start_, app_.table);
            if (!difference.empty()) Fail("a new start finds %s", difference.c_str());
        }
        while (!in_.Exhausted()) sys_.pump.Pump();
        while (!scripts_.empty()) FinishScript(0, false);
        // No report is lost while the program is idle: the ones still posted are all taken.
        for (int i = 0; !reports_.empty() && i < 64; ++i) sys_.pump.Pump();
        if (!reports_.empty()) {
            Fail("the program, idle, leaves %zu hook reports untaken", reports_.size());
        }
        Check("at the end of the input");
    }

    SimStore& store() { return store_; }
    // A refused write leaves the program ahead of the file; an unreadable file reloads empty.
    bool file_faults() const {
        return store_.refusals > 0 || store_.unreadable || settings_.ReadOnlySession();
    }

    // A message box: its own loop takes the messages that may arrive while it is open, then
    // the user answers it.
    bool ModalBox(const char* what, const std::string& text) {
        Print(depth_, "box %s: \"%s\"", what, text.c_str());
        int pumps = in_.Exhausted() ? 0 : in_.fdp.ConsumeIntegralInRange(0, 3);
        Within box(boxes_);
        for (int i = 0; i < pumps; ++i) sys_.pump.Pump();
        const bool ok = in_.Exhausted() || in_.fdp.ConsumeBool();
        Print(depth_, "  answered %s", ok ? "OK" : "Cancel");
        return ok;
    }

    void CloseRequest() {
        Do([this] { FormCloseQuery(app_); });
    }

private:
    // Every pump takes the next action (and one waiting hook report); then arms itself again.
    void ArmPump() {
        sys_.pump.When([] { return true; }, [this] { OnPump(); });
    }

    void OnPump() {
        ArmPump();
        if (sys_.pump.pumps > pump_limit_) {
            Fail("hang: a loop did not end (%d pumps, %d actions)", sys_.pump.pumps, in_.actions);
        }
        if (in_.Exhausted()) {
            if (wind_down_ == 0) {
                wind_down_ = sys_.pump.pumps;
                Print(depth_, "(input used up: ending every loop)");
            }
            if (sys_.pump.pumps - wind_down_ > kWindDownPumps) {
                Fail("hang: the loops did not end after the input ran out");
            }
        }
        Within nested(depth_);
        if (!drawing_.empty()) {
            DrawStep();
        } else if (in_.Exhausted()) {
            EndLoops();
        } else {
            NextAction();
        }
        // One report of the hook library per pump, in order, none while reports are held.
        if (!reports_.empty() && !sys_.pump.held && depth_ < kMaxDepth) {
            const Report r = reports_.front();
            reports_.pop_front();
            Print(depth_ - 1, "hook report taken: %s (%d, %d), posted at %u",
                  ReportName(r.wParam, r.lParam), r.wParam, r.lParam, r.posted_at);
            const bool replay =
                r.wParam >= hookproto::kReplayLeft && r.wParam <= hookproto::kReplayRight;
            Within replaying(replays_, replay);
            replay_request_ = r;
            replayed_ = 0;
            ++busy_.taken;
            Do([&] { WMHookEvent(app_, r.wParam, r.lParam, r.posted_at); });
            // The library knows a report taken only by the program's count in the shared block.
            if (sys_.hooks.reports_taken != busy_.taken) {
                Fail("the program was handed %u hook reports and counts %u taken", busy_.taken,
                     sys_.hooks.reports_taken);
            }
            Check("after the hook report");
        }
    }

    // Once the input is used up, what ends each loop comes: Esc, the end of a recognition,
    // the end of the start-point move, time.
    void EndLoops() {
        const int step = wind_down_step_++ % 4;
        const int d = depth_ - 1;
        if (step == 0) {
            Print(d, "key Esc");
            Do([this] { FormKeyPress(app_, 27); });
        } else if (step == 1 && !app_.state.Stopped && controls_.Button1.Enabled()) {
            Print(d, "click Button1 (ends the recognition)");
            Do([this] { controls_.Button1.PerformClick(); });
        } else if (step == 2 && app_.state.DraggingStart) {
            Print(d, "right click on the picture (ends the start-point move)");
            Do([this] { controls_.Image1.onMouseUp(MouseKey::Right); });
        } else if (step == 3) {
            clock_.now += 100;
        }
        Check("while ending the loops");
    }

    bool WindowUsable() const { return form_.IsVisible() && boxes_ == 0; }
    bool MayStartLoop() const { return depth_ < kMaxDepth; }
    bool List1Usable() const {
        return controls_.List1.Enabled() && !(Skip().list1_during_recording && RecordingRunsNow());
    }
    bool RecordingRunsNow() const { return recordings_ > 0 && !app_.state.Stopped; }

    // Every handler the simulation runs is a frame of its own: cursor readings inside it are
    // not a recognition's, unless it clicks Button1 to start one.
    template <typename Fn>
    void Do(Fn&& fn) {
        Frame frame(*this, Loop::Other);
        Dispatch(dialogs_, std::forward<Fn>(fn));
    }

    void NextAction() {
        FuzzedDataProvider& f = in_.fdp;
        const int n = ++in_.actions;
        const int d = depth_ - 1;
        const int kind = f.ConsumeIntegralInRange(0, 27);
        const int before_refusals = store_.refusals;
        const std::string before_file = File();
        const int pumps_before = sys_.pump.pumps;
        bool user = true;  // the action is input to the main window
        MemoryControls& c = controls_;
        switch (kind) {
            case 0:
                user = false;
                Print(d, "#%d nothing", n);
                break;
            case 1: {
                const int b = f.ConsumeIntegralInRange(1, 7);
                Button* buttons[] = {&c.Button1, &c.Button2, &c.Button3, &c.Button4,
                                     &c.Button5, &c.Button6, &c.Button7};
                Button& button = *buttons[b - 1];
                if (b == 4) {
                    // There is no Button4 on the form: the choice draws a symbol instead.
                    user = false;
                    PlanDrawing(n);
                    break;
                }
                if (!WindowUsable() || !button.Enabled()) break;
                if ((b == 1 || b == 2) && !MayStartLoop()) break;
                if (b == 2 && Skip().second_recording && recordings_ > 0) break;
                Print(d, "#%d click Button%d \"%s\"", n, b, button.Caption().c_str());
                if (b == 6 && c.MSL.ItemIndex() >= 0) ++g_action_count.entries_deleted;
                focus_ = Focus::None;
                Do([&] { button.PerformClick(); });
                break;
            }
            case 2: {
                const int which = f.ConsumeIntegralInRange(0, 4);
                CheckBox* boxes[] = {&c.CB2, &c.UseMouse, &c.CheckBox1, &c.CheckBox2,
                                     &c.CheckBox3};
                const char* names[] = {"CB2 (exact recording)", "UseMouse", "CheckBox1 (autoload)",
                                       "CheckBox2 (fading)", "CheckBox3 (trail)"};
                CheckBox& box = *boxes[which];
                if (!WindowUsable() || !box.Enabled()) break;
                if (which == 1 && !MayStartLoop()) break;
                Print(d, "#%d click %s (now %s)", n, names[which], box.Checked() ? "off" : "on");
                Do([&] { box.PerformClick(); });
                break;
            }
            case 3: {
                const int which = f.ConsumeIntegralInRange(0, 2);
                RadioButton* radios[] = {&c.UseLeft, &c.UseMiddle, &c.UseRight};
                const char* names[] = {"UseLeft", "UseMiddle", "UseRight"};
                if (!WindowUsable() || !MayStartLoop()) break;
                Print(d, "#%d click %s", n, names[which]);
                Do([&] { radios[which]->PerformClick(); });
                break;
            }
            case 4:
            case 5: {
                // Whatever the table's length, a choice picks one of its lines.
                const int choice = f.ConsumeIntegralInRange(0, kMaxSymbols);
                if (!WindowUsable() || !List1Usable() || c.List1.Count() == 0) break;
                const int line = choice % c.List1.Count();
                if (kind == 5 && !MayStartLoop()) break;
                if (kind == 5 && Skip().second_recording && recordings_ > 0) break;
                Print(d, "#%d %s List1 line %d", n, kind == 4 ? "click" : "double-click", line);
                focus_ = Focus::List1;
                c.List1.SetItemIndex(line);
                Do([&] { c.List1.onClick(); });
                if (kind == 5) Do([&] { c.List1.onDblClick(); });
                break;
            }
            case 6: {
                const int line = f.ConsumeIntegralInRange(0, kMaxSymbols);
                if (!WindowUsable() || !c.List2.Enabled()) break;
                const Point p{10, line * MemoryListBox::kItemHeight + 5};
                Print(d, "#%d click List2 line %d", n, line);
                focus_ = Focus::List2;
                Do([&] { c.List2.onMouseDown(MouseKey::Left, p); });
                if (line < c.List2.Count()) c.List2.SetItemIndex(line);
                Do([&] { c.List2.onMouseUp(MouseKey::Left, p); });
                break;
            }
            case 7: {
                const int line = f.ConsumeIntegralInRange(0, kMaxSymbols);
                const int file = f.ConsumeIntegralInRange(0, 4);
                if (!WindowUsable() || line >= c.List2.Count()) break;
                c.OD.answer = file < 4 ? std::optional<std::string>(kFiles[file]) : std::nullopt;
                Print(d, "#%d double-click List2 line %d, open dialog: %s", n, line,
                      file < 4 ? kFiles[file] : "Cancel");
                focus_ = Focus::List2;
                c.List2.SetItemIndex(line);
                Do([&] { c.List2.onDblClick(); });
                break;
            }
            case 8: {
                const int line = f.ConsumeIntegralInRange(0, kMaxSymbols);
                const int item = f.ConsumeIntegralInRange(0, 5);
                if (!WindowUsable()) break;
                const char* items[] = {"File", "Command", "Custom", "Mail", "Link", "(none)"};
                const Point p{10, line * MemoryListBox::kItemHeight + 5};
                Print(d, "#%d right-click List2 line %d, menu: %s", n, line, items[item]);
                focus_ = Focus::List2;
                Do([&] { c.List2.onMouseDown(MouseKey::Right, p); });
                Do([&] { List2ContextPopup(app_, p); });
                if (item < 5) Do([&] { c.Act.onItemClick(item); });
                break;
            }
            case 9: {
                const int lang = f.ConsumeIntegralInRange(0, 1);
                if (!WindowUsable()) break;
                Print(d, "#%d choose Lang %s", n, lang == 0 ? "English" : "Russian");
                c.Lang.SetItemIndex(lang);
                Do([&] { c.Lang.onChange(); });
                break;
            }
            case 10: {
                const char key = kKeys[f.ConsumeIntegralInRange<std::size_t>(0, sizeof kKeys - 1)];
                const bool del = f.ConsumeBool();
                if (!WindowUsable()) break;
                if (del) {
                    Print(d, "#%d key Delete", n);
                    if (focus_ == Focus::List1 && List1Usable()) {
                        Do([&] { c.List1.onKeyUp(46); });
                    }
                    break;
                }
                PrintKey(d, n, key);
                Do([&] { FormKeyPress(app_, key); });
                TypeIntoFocus(key);
                break;
            }
            case 11:
            case 12:
            case 13: {
                if (!WindowUsable()) break;
                if (kind != 11 && !MayStartLoop()) break;
                const char* what[] = {"left click on the picture", "right click on the picture",
                                      "double-click on the picture"};
                Print(d, "#%d %s", n, what[kind - 11]);
                if (kind == 11) Do([&] { c.Image1.onMouseUp(MouseKey::Left); });
                if (kind == 12) Do([&] { c.Image1.onMouseUp(MouseKey::Right); });
                if (kind == 13) Do([&] { c.Image1.onDblClick(); });
                break;
            }
            case 14: {
                const char* text = kScaleTexts[f.ConsumeIntegralInRange<std::size_t>(
                    0, std::size(kScaleTexts) - 1)];
                if (!WindowUsable()) break;
                Print(d, "#%d type \"%s\" into the scale box", n, text);
                focus_ = Focus::SE;
                Do([&] { c.SE.Type(text); });
                break;
            }
            case 15: {
                const int choice = f.ConsumeIntegralInRange(0, 15);
                if (!WindowUsable()) break;
                focus_ = Focus::MSL;
                if (choice < 10) {
                    // Whatever the list's length, a choice picks one of its entries.
                    if (c.MSL.Count() == 0) break;
                    const int entry = choice % c.MSL.Count();
                    Print(d, "#%d choose command-list entry %d", n, entry);
                    ++g_action_count.entries_chosen;
                    c.MSL.SetItemIndex(entry);
                    Do([&] {
                        if (c.MSL.onChange) c.MSL.onChange();
                    });
                } else {
                    const char* text = kMslTexts[choice - 10];
                    Print(d, "#%d type \"%s\" into the command list's field", n, text);
                    c.MSL.SetText(text);
                }
                break;
            }
            case 16:
                if (!WindowUsable()) break;
                Print(d, "#%d minimise the window", n);
                Do([&] { InterceptMinimize(app_, kSysCommandMinimize); });
                break;
            case 17: {
                const int line = f.ConsumeIntegralInRange(0, kMaxSymbols);
                const int file = f.ConsumeIntegralInRange(0, 4);
                if (!form_.IsVisible() || boxes_ > 0) break;
                std::vector<std::string> files;
                if (file < 4) {
                    files.push_back(kFiles[file]);
                } else {
                    files = {kFiles[0], kFiles[1]};
                }
                Print(d, "#%d drop %s on List2 line %d", n, file < 4 ? kFiles[file] : "two files",
                      line);
                Do([&] { WMDropFiles(app_, files, {10, line * MemoryListBox::kItemHeight + 5}); });
                break;
            }
            case 18: {
                user = false;
                const int dx = f.ConsumeIntegral<std::int16_t>() / (f.ConsumeBool() ? 1 : 256);
                const int dy = f.ConsumeIntegral<std::int16_t>() / (f.ConsumeBool() ? 1 : 256);
                const Point p = cursor_.Position();
                cursor_.MoveTo({p.x + dx, p.y + dy});
                Print(d, "#%d cursor moves by (%d, %d) to (%d, %d)", n, dx, dy, cursor_.position.x,
                      cursor_.position.y);
                Feed(hookra::InputEvent::Move(HookPoint(cursor_.position)));
                break;
            }
            case 19: {
                user = false;
                const int which = f.ConsumeIntegralInRange(0, kRawInputs - 1);
                Print(d, "#%d %s", n, kRawInputNames[which]);
                UserInput(static_cast<RawInput>(which));
                break;
            }
            case 20: {
                user = false;
                const int front = f.ConsumeIntegralInRange(0, 3);
                const char* names[] = {"a window", "a full-screen topmost window",
                                       "a full-screen window (not topmost)", "the same window"};
                if (front == 0) desktop_.details = {{0, 0, 800, 600}, false};
                if (front == 1) desktop_.details = {{0, 0, 1024, 768}, true};
                if (front == 2) desktop_.details = {{0, 0, 1024, 768}, false};
                Print(d, "#%d timer tick, in front: %s", n, names[front]);
                Do([&] { Timer2Timer(app_); });
                break;
            }
            case 21: {
                user = false;
                const int click = f.ConsumeIntegralInRange(0, 3);
                if (!sys_.tray.present) break;  // no icon yet (start-up) or any more
                if (click == 0) {
                    Print(d, "#%d left click on the tray icon", n);
                    if (MayStartLoop()) Do([&] { WMTrayIcon(app_, kTrayLeftButtonDown); });
                } else {
                    const char* items[] = {"", "Restore", "Exit", "(none)"};
                    Print(d, "#%d right click on the tray icon, menu: %s", n, items[click]);
                    Do([&] { WMTrayIcon(app_, kTrayRightButtonDown); });
                    if (click == 1 && MayStartLoop()) Do([&] { c.PM.onItemClick(0); });
                    if (click == 2) Do([&] { c.PM.onItemClick(1); });
                }
                break;
            }
            case 22: {
                user = false;
                const int ms = f.ConsumeIntegralInRange(0, 3000);
                Print(d, "#%d %d ms pass", n, ms);
                clock_.now += static_cast<std::uint32_t>(ms);  // the program's clock
                break;
            }
            case 23: {
                user = false;
                const int fault = f.ConsumeIntegralInRange(0, 4);
                switch (fault) {
                    case 0:
                        Print(d, "#%d disk: the next write is refused", n);
                        store_.refuse_next = true;
                        break;
                    case 1:
                        store_.read_only = !store_.read_only;
                        Print(d, "#%d disk: gesture.ini becomes %s", n,
                              store_.read_only ? "read-only" : "writable");
                        break;
                    case 2:
                        if (Skip().unreadable_file) break;
                        store_.unreadable = !store_.unreadable;
                        Print(d, "#%d disk: gesture.ini becomes %s", n,
                              store_.unreadable ? "unreadable" : "readable");
                        break;
                    case 3:
                        Print(d, "#%d disk: the next write is cut short before the rename", n);
                        store_.cut_next = true;
                        break;
                    default: {
                        const int how = f.ConsumeIntegralInRange(0, 2);
                        const char* hows[] = {"held for a moment", "held throughout start-up",
                                              "unreadable"};
                        if (how == 2 && Skip().unreadable_file) break;
                        Print(d, "#%d disk: at the next start, gesture.ini is %s", n, hows[how]);
                        store_.next_start = static_cast<StartFault>(how + 1);
                        break;
                    }
                }
                break;
            }
            case 24:
                user = false;
                Print(d, "#%d the system asks the window to close", n);
                CloseRequest();
                break;
            case 25:
                user = false;
                Print(d, "#%d the taskbar is created again", n);
                Do([&] { WMTaskbarCreated(app_); });
                break;
            case 26: {
                // A right drag on List2 ends on another line: the press and the release.
                const int from = f.ConsumeIntegralInRange(0, kMaxSymbols);
                const int to = f.ConsumeIntegralInRange(0, kMaxSymbols);
                if (!WindowUsable()) break;
                Print(d, "#%d right drag on List2 from line %d to line %d", n, from, to);
                Do([&] { c.List2.onMouseDown(MouseKey::Right, {10, from * 13 + 5}); });
                Do([&] { c.List2.onMouseUp(MouseKey::Right, {10, to * 13 + 5}); });
                break;
            }
            default: {
                user = false;
                if (scripts_.empty()) {
                    Print(d, "#%d nothing", n);
                    break;
                }
                // The script engine ends the command it runs, one of its statements failing or
                // none (a choice past its last statement).
                const auto fail_at = f.ConsumeIntegralInRange<std::size_t>(0, 4);
                const bool with_reason = f.ConsumeBool();
                Print(d, "#%d the script engine ends \"%s\"; statement %zu fails%s", n,
                      scripts_.front().name.c_str(), fail_at,
                      fail_at == 0  ? " (none)"
                      : with_reason ? ", saying why"
                                    : "");
                FinishScript(fail_at, with_reason);
                break;
            }
        }
        (void)user;
        Check("after action #%d", n);
        // A write refused during this action alone left the file as it was before the action.
        // Not when the action pumped: a nested action, a hook report or the loops' ending once
        // the input ran out may have written since.
        if (store_.refusals != before_refusals && sys_.pump.pumps == pumps_before && !store_.cut) {
            if (File() != before_file) Fail("a refused write changed gesture.ini");
        }
    }

    // -----------------------------------------------------------------------------------------
    // The hook library: its real decision code, fed what the user does, with the shared block
    // as the program writes it; its reports reach the program's queue with their post times.

    static hookra::Point HookPoint(Point p) { return {p.x, p.y}; }
    static int ButtonIndex(hookra::MouseButton b) { return static_cast<int>(b) - 1; }

    // The program's requests to the library take effect before the next event (the library's
    // thread carries them out while the program waits).
    void SyncHooks() {
        const std::vector<std::string>& calls = sys_.hooks.calls;
        for (; hook_.calls_seen < calls.size(); ++hook_.calls_seen) {
            const std::string& call = calls[hook_.calls_seen];
            if (call == "InstallHook") {
                hook_.draining = false;
                if (!hook_.mouse) {
                    hook_.filter.ResetMouse();
                    busy_.replay = -1;  // a new hook holds nothing back
                }
                if (!hook_.keyboard) {
                    hook_.filter.ResetKeys();
                } else {
                    hook_.filter.ConfirmKeys(hook_.keys_down);
                }
                hook_.mouse = hook_.keyboard = true;
            } else if (call == "UnInstallHook") {
                // A gesture held keeps the mouse hook until its release.
                if (hook_.mouse && hook_.filter.GestureHeld()) {
                    hook_.draining = true;
                } else {
                    hook_.mouse = hook_.draining = false;
                }
            } else if (call == "UnInstallHookKB") {
                hook_.keyboard = false;
                if (hook_.draining) hook_.mouse = hook_.draining = false;
            }
        }
    }

    // One event through the library; returns whether it was swallowed. Its reports are posted.
    bool Feed(const hookra::InputEvent& event) {
        SyncHooks();
        const bool key =
            event.kind == hookra::InputKind::KeyDown || event.kind == hookra::InputKind::KeyUp;
        if (key ? !hook_.keyboard : !hook_.mouse) return false;
        SeenByLibrary();
        if (event.kind == hookra::InputKind::ButtonDown && event.replayTagged &&
            static_cast<int>(event.button) - 1 == busy_.replay) {
            busy_.replay = -1;  // the replayed click has come through
        }
        hookra::HookSettings settings;
        settings.now = clock_.now;
        if (hook_.filter.ShiftRemembered()) settings.shiftKeysDown = hook_.keys_down;
        const bool window = sys_.hooks.main_window != 0;
        settings.buttonCode = window ? sys_.hooks.button_code : 0;
        settings.fullScreen = sys_.hooks.full_screen != 0;
        settings.programBusy = hook_.watch.Busy(sys_.hooks.reports_taken, settings.now);
        if (!key && hook_.draining) settings.buttonCode = 0;
        const hookra::Decision decision = hook_.filter.OnEvent(event, settings);
        if (!key && hook_.draining) {
            if (!hook_.filter.GestureHeld()) hook_.mouse = hook_.draining = false;
            return decision.swallow;
        }
        for (int i = 0; window && i < decision.reportCount; ++i) {
            const hookra::Report& r = decision.reports[static_cast<std::size_t>(i)];
            reports_.push_back({r.wParam, r.lParam, settings.now});
            hook_.watch.Posted(settings.now);
            if (busy_.posted++ == busy_.seen_taken) busy_.since = settings.now;
            if (r.wParam >= hookproto::kReplayLeft && r.wParam <= hookproto::kReplayRight) {
                busy_.replay = r.wParam - hookproto::kReplayLeft;
                busy_.replay_asked_at = settings.now;
            }
        }
        return decision.swallow;
    }

    // A press or release of the user's, and what the application under the cursor receives.
    void UserButton(hookra::MouseButton b, bool press) {
        const hookra::Point at = HookPoint(cursor_.position);
        const int k = ButtonIndex(b);
        // A button is pressed when it is up and released when it is down.
        if (user_held_[k] == press) return;
        user_held_[k] = press;
        const Owner owner = press ? PressOwner(b) : Owner::Either;
        const bool busy = press && ModelBusy();
        if (busy) Print(depth_ - 1, "(a report has waited untaken for over 250 ms)");
        const bool swallowed =
            Feed(press ? hookra::InputEvent::Press(b, at) : hookra::InputEvent::Release(b, at));
        if (owner == Owner::User && swallowed) {
            Fail(busy ? "a press of the gesture button %d was held back while the program has "
                        "left a report untaken for more than 250 ms"
                      : "a press of button %d was held back while gestures are off",
                 k + 1);
        }
        if (owner == Owner::Program && !swallowed) {
            Fail("a press of the gesture button %d reached the application while gestures are on%s",
                 k + 1, busy ? " (the program is busy, but a replay of it is due)" : "");
        }
        gesture_[k] = press && swallowed;
        if (!swallowed) ApplicationReceives(k, press, "the user's");
    }

    // A press of the gesture button is the program's while gestures are on, nothing suspends
    // them, no Shift key is down, no other gesture is held and the program has taken every
    // report; with gestures off every press is the user's.
    enum class Owner { User, Program, Either };
    Owner PressOwner(hookra::MouseButton b) {
        SyncHooks();
        MemoryControls& c = controls_;
        if (!c.UseMouse.Checked() || app_.state.Suspended) return Owner::User;
        const int chosen = c.UseLeft.Checked()     ? 1
                           : c.UseMiddle.Checked() ? 2
                           : c.UseRight.Checked()  ? 3
                                                   : 0;
        const bool gesture = std::find(gesture_.begin(), gesture_.end(), true) != gesture_.end();
        const bool program_s = chosen == static_cast<int>(b) && hook_.mouse && !hook_.draining &&
                               sys_.hooks.full_screen == 0 && sys_.hooks.main_window != 0 &&
                               replays_ == 0 && hook_.keys_down == 0 && !gesture;
        if (!program_s) return Owner::Either;
        // A program that leaves its reports untaken would act on the press late or never: the
        // press is the user's then, unless a click of this button is still to be replayed (the
        // press waits behind it).
        const bool replay_due = busy_.replay == static_cast<int>(b) - 1 &&
                                clock_.now - busy_.replay_asked_at <= 2000 + 250;
        return ModelBusy() && !replay_due ? Owner::User : Owner::Program;
    }

    // When the library must find the program busy: a report has waited untaken for more than
    // 250 ms, counted from its post when none waited before it, or from the first event the
    // library saw after the program last took one (it reads the program's count at its events).
    struct BusyModel {
        std::uint32_t posted = 0;      // reports posted to the program
        std::uint32_t taken = 0;       // reports the program was handed
        std::uint32_t seen_taken = 0;  // as the library last saw it
        std::uint32_t since = 0;
        int replay = -1;  // the button of the last replay asked for, until its click came through
        std::uint32_t replay_asked_at = 0;
    } busy_;

    void SeenByLibrary() {
        if (busy_.seen_taken == busy_.taken) return;
        busy_.seen_taken = busy_.taken;
        busy_.since = clock_.now;
    }
    bool ModelBusy() {
        SeenByLibrary();
        return busy_.posted != busy_.taken && clock_.now - busy_.since > 250;
    }

    // The application sees each button's presses and releases in pairs, in the user's order.
    void ApplicationReceives(int k, bool press, const char* whose) {
        if (press && app_held_[k]) {
            Fail("%s press of button %d reached the application while it held one", whose, k + 1);
        }
        if (!press && !app_held_[k]) {
            Fail("%s release of button %d reached the application without its press", whose, k + 1);
        }
        app_held_[k] = press;
    }

    void UserKey(std::uint32_t vk, bool down, bool script = false) {
        Feed(down ? hookra::InputEvent::KeyDown(vk, script)
                  : hookra::InputEvent::KeyUp(vk, script));
    }

    void UserInput(RawInput input) {
        constexpr std::uint32_t kVkShift = 0x10, kVkLShift = 0xA0, kVkRShift = 0xA1;
        using hookra::MouseButton;
        switch (input) {
            case RawInput::LeftPress:
                UserButton(MouseButton::Left, true);
                break;
            case RawInput::LeftRelease:
                UserButton(MouseButton::Left, false);
                break;
            case RawInput::MiddlePress:
                UserButton(MouseButton::Middle, true);
                break;
            case RawInput::MiddleRelease:
                UserButton(MouseButton::Middle, false);
                break;
            case RawInput::RightPress:
                UserButton(MouseButton::Right, true);
                break;
            case RawInput::RightRelease:
                UserButton(MouseButton::Right, false);
                break;
            case RawInput::OtherKey:
                UserKey('A', true);
                UserKey('A', false);
                break;
            case RawInput::ScriptShift:
                UserKey(kVkShift, true, true);
                UserKey(kVkShift, false, true);
                break;
            case RawInput::LeftShiftDown:
            case RawInput::RightShiftDown: {
                const bool left = input == RawInput::LeftShiftDown;
                UserKey(left ? kVkLShift : kVkRShift, true);
                hook_.keys_down |=
                    hookra::kShiftBit | (left ? hookra::kLShiftBit : hookra::kRShiftBit);
                break;
            }
            case RawInput::LeftShiftUp:
            case RawInput::RightShiftUp:
            case RawInput::LeftShiftUpUnseen: {
                const bool left = input != RawInput::RightShiftUp;
                const std::uint8_t bit = left ? hookra::kLShiftBit : hookra::kRShiftBit;
                if ((hook_.keys_down & bit) == 0) break;  // a key that is up is not released
                // The keyboard's state changes after the hooks have run.
                if (input != RawInput::LeftShiftUpUnseen)
                    UserKey(left ? kVkLShift : kVkRShift, false);
                hook_.keys_down &= static_cast<std::uint8_t>(~bit);
                if ((hook_.keys_down & (hookra::kLShiftBit | hookra::kRShiftBit)) == 0)
                    hook_.keys_down = 0;
                break;
            }
        }
        desktop_.shift_down = hook_.keys_down != 0;
    }

    // The user draws the symbol selected in List1 (or the first with directions) with the
    // gesture button: the cursor to the middle of the screen, a press, one step along each of
    // its directions, the release. A step is taken by a pump instead of the next action, once the
    // cursor has been read since the step before (the loop that measures it has seen it), so a
    // recognition fires the symbol and a recording copies it: drawn gestures, rare among mutated
    // inputs, happen wherever a table has symbols.
    struct DrawingStep {
        enum class Kind { Move, Press, Release } kind;
        Point to;
    };
    void PlanDrawing(int n) {
        const SymbolTable& t = app_.table;
        int k = controls_.List1.ItemIndex();
        if (k < 0 || k >= t.Count || t.Lengths[k] == 0) {
            k = 0;
            while (k < t.Count && t.Lengths[k] == 0) ++k;
        }
        if (k >= t.Count) return;
        drawing_button_ = controls_.UseLeft.Checked()    ? hookra::MouseButton::Left
                          : controls_.UseRight.Checked() ? hookra::MouseButton::Right
                                                         : hookra::MouseButton::Middle;
        Print(depth_ - 1, "#%d the user draws symbol %d (%d directions) with button %d", n, k,
              t.Lengths[k], static_cast<int>(drawing_button_));
        Point at{512, 384};
        drawing_.push_back({DrawingStep::Kind::Move, at});
        drawing_.push_back({DrawingStep::Kind::Press, at});
        constexpr double kStep = 30.0, kDegree = 3.14159265358979323846 / 180.0;
        for (int i = 0; i < t.Lengths[k]; ++i) {
            const double a = t.Directions[k][i] * kDegree;
            at.x += static_cast<std::int32_t>(std::lround(kStep * std::cos(a)));
            at.y -= static_cast<std::int32_t>(std::lround(kStep * std::sin(a)));
            drawing_.push_back({DrawingStep::Kind::Move, at});
        }
        drawing_.push_back({DrawingStep::Kind::Release, at});
        pump_limit_ += kDrawingWaits * static_cast<int>(drawing_.size());
    }

    static constexpr int kDrawingWaits = 8;  // pumps a step waits for the cursor to be read

    void DrawStep() {
        const DrawingStep step = drawing_.front();
        if (!read_since_step_ && ++drawing_waited_ < kDrawingWaits) return;
        drawing_.pop_front();
        drawing_waited_ = 0;
        const int d = depth_ - 1;
        switch (step.kind) {
            case DrawingStep::Kind::Move:
                cursor_.MoveTo(step.to);
                Print(d, "(drawing: the cursor to (%d, %d))", cursor_.position.x,
                      cursor_.position.y);
                Feed(hookra::InputEvent::Move(HookPoint(cursor_.position)));
                break;
            case DrawingStep::Kind::Press:
                Print(d, "(drawing: press)");
                UserButton(drawing_button_, true);
                break;
            case DrawingStep::Kind::Release:
                Print(d, "(drawing: release)");
                UserButton(drawing_button_, false);
                break;
        }
        read_since_step_ = false;
        Check("after a step of the drawing");
    }

    std::deque<DrawingStep> drawing_;
    hookra::MouseButton drawing_button_ = hookra::MouseButton::Middle;
    bool read_since_step_ = true;  // the cursor was read since the last step of the drawing
    int drawing_waited_ = 0;

public:
    // A click the program replays: one per request it takes, where the press was, and through
    // the library at once as injected input.
    void Replayed(MouseButton button, Point at) {
        if (replays_ == 0) Fail("a click was replayed outside a replay request");
        if (++replayed_ > 1) Fail("one replay request was replayed %d times", replayed_);
        const int requested = replay_request_.wParam - hookproto::kReplayLeft;
        const int k = button == MouseButton::Left ? 0 : button == MouseButton::Middle ? 1 : 2;
        const auto packed = static_cast<std::uint32_t>(replay_request_.lParam);
        const Point press{static_cast<std::int16_t>(packed & 0xFFFFu),
                          static_cast<std::int16_t>(packed >> 16)};
        if (k != requested || at.x != press.x || at.y != press.y) {
            Fail("button %d replayed at (%d, %d); the request was button %d at (%d, %d)", k + 1,
                 at.x, at.y, requested + 1, press.x, press.y);
        }
        const auto b = static_cast<hookra::MouseButton>(k + 1);
        ApplicationReceives(k, true, "a replayed");
        if (Feed(hookra::InputEvent::Press(b, HookPoint(at), true)))
            Fail("a replayed press was swallowed");
        ApplicationReceives(k, false, "a replayed");
        if (Feed(hookra::InputEvent::Release(b, HookPoint(at), true)))
            Fail("a replayed release was swallowed");
    }

private:
    struct HookSide {
        hookra::GestureFilter filter;
        hookra::ReportWatch watch;
        bool mouse = false, keyboard = false, draining = false;
        std::size_t calls_seen = 0;
        std::uint8_t keys_down = 0;  // the Shift keys held on the real keyboard
    } hook_;
    std::array<bool, 3> app_held_{};   // buttons the application has seen pressed, not released
    std::array<bool, 3> user_held_{};  // buttons the user holds down
    std::array<bool, 3> gesture_{};    // buttons held down whose press the library swallowed
    Report replay_request_{};          // the replay request being taken
    int replayed_ = 0;                 // clicks replayed for it

    void PrintKey(int d, int n, char key) {
        if (key == 27) {
            Print(d, "#%d key Esc", n);
        } else if (key == 8) {
            Print(d, "#%d key Backspace", n);
        } else if (key == 13) {
            Print(d, "#%d key Enter", n);
        } else {
            Print(d, "#%d key '%c'", n, key);
        }
    }

    // An edit field's text after a typed character: Backspace takes the last one back.
    static std::string Edited(std::string text, char key) {
        if (key != 8) {
            text += key;
        } else if (!text.empty()) {
            text.pop_back();
        }
        return text;
    }

    // The focused control takes the character after the form's key preview.
    void TypeIntoFocus(char key) {
        MemoryControls& c = controls_;
        if (c.InlineEditor.visible) {
            if (key == 27 || key == 13) {
                Do([&] { c.InlineEditor.onKeyPress(key); });
            } else {
                c.InlineEditor.text = Edited(c.InlineEditor.text, key);
            }
            return;
        }
        if (key == 27 || key == 13) return;
        if (focus_ == Focus::MSL) c.MSL.SetText(Edited(c.MSL.Text(), key));
        if (focus_ == Focus::SE) {
            const std::string t = Edited(c.SE.Text(), key);
            Do([&] { c.SE.Type(t); });
        }
    }

public:
    // -----------------------------------------------------------------------------------------
    // The invariants.
    void Check(const char* where, ...) __attribute__((format(printf, 2, 3)));

    [[noreturn]] void Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    std::string File() {
        auto it = store_.files.find("gesture.ini");
        return it == store_.files.end() ? std::string() : it->second;
    }

    void CheckReload(const char* where);
    void CheckTrail(const char* where);
    void FinishScript(std::size_t fail_at, bool with_reason);
    void CheckCountKeys(const char* where, std::int32_t entries, std::int32_t num,
                        bool symbols_read);

    enum class Focus { None, List1, List2, MSL, SE };

    // The handlers running now, innermost last; a recognition loop is the frame of the click
    // of Button1 that started it.
    enum class Loop { Other, Recognition };
    class Frame {
    public:
        struct State {
            explicit State(Loop kind) : loop(kind) {}
            Loop loop;
            bool anchored = false;  // the click's first cursor reading is the loop's anchor
            int fires = -1;         // the symbol the rules choose to fire, until it is launched
            std::string launch;     // its command then
        };
        Frame(Program& p, Loop loop) : program_(p) { program_.frames_.emplace_back(loop); }
        ~Frame() { program_.frames_.pop_back(); }
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;

    private:
        Program& program_;
    };

    void ClearModel() {
        for (int i = 0; i < app_.table.Count; ++i) model_progress_[i] = 0;
    }
    void ModelPass(Frame::State& loop, Point cursor);
    int ModelBest();

public:
    void CursorRead(Point cursor);
    void Launched(const std::string& command);
    bool HandToEngine(const std::string& command, int language);
    void ScriptErrorShown();
    void DeleteQuestion(bool ok);

private:
    Input& in_;
    MemorySystem sys_;
    SimClock clock_;
    SimCursor cursor_;
    SimDialogs dialogs_;
    SimShell shell_;
    SimDesktop desktop_{*this};
    MemoryControls controls_;
    SimWindow form_;
    MainControls refs_{controls_.Button1,      controls_.Button2,
                       controls_.Button3,      controls_.Button4,
                       controls_.Button5,      controls_.Button6,
                       controls_.Button7,      controls_.List1,
                       controls_.List2,        controls_.CB2,
                       controls_.UseMouse,     controls_.UseLeft,
                       controls_.UseMiddle,    controls_.UseRight,
                       controls_.CheckBox1,    controls_.CheckBox2,
                       controls_.CheckBox3,    controls_.SE,           controls_.Image1,
                       controls_.MSL,          controls_.Lang,
                       controls_.InlineEditor, controls_.Label1,
                       controls_.PM,           controls_.Act,
                       controls_.OD,           form_};
    SimStore store_;
    Cp1251CodePage code_page_;
    SettingsFile settings_{store_, code_page_, "gesture.ini"};
    App app_{Platform{cursor_, clock_, sys_.pump, sys_.screen, dialogs_, shell_, desktop_,
                      sys_.autostart, sys_.hooks, sys_.tray, sys_.process, sys_.trail},
             refs_, settings_};

    std::deque<Report> reports_;
    std::vector<Frame::State> frames_;
    // The script engine, and the commands it has queued, the one running first.
    SimEngine engine_;
    std::deque<SimEngine::Expected> scripts_;
    bool rejection_unshown_ = false;  // the engine rejected a command; the program's box is due
    // The recognition rules' own progress counters, fed the recogniser's cursor readings.
    std::array<std::int32_t, kMaxSymbols> model_progress_{};
    int replays_ = 0;           // replays of a click running now
    int start_duplicates_ = 0;  // command-list entries equal to an earlier one, at start-up
    bool started_ = false;
    int depth_ = 0;
    int boxes_ = 0;
    int recordings_ = 0;
    int wind_down_ = 0;
    int wind_down_step_ = 0;
    int pump_limit_ = 1 << 30;
    Focus focus_ = Focus::None;

    // The state last found to reload from the file.
    std::string verified_file_;
    std::unique_ptr<SymbolTable> verified_table_;
    std::vector<std::string> verified_msl_;

    // What a new start must find: the table last found in step with the file, when the file
    // still holds it.
    std::unique_ptr<SymbolTable> expected_after_start_;
    StartFault start_fault_ = StartFault::None;
    std::string file_at_start_;  // gesture.ini as start-up found it

public:
    void SetPumpLimit(int limit) { pump_limit_ = limit; }
    void ExpectAfterStart(std::unique_ptr<SymbolTable> table) {
        expected_after_start_ = std::move(table);
    }
    std::unique_ptr<SymbolTable> SavedTable() {
        if (!verified_table_ || file_faults() || File() != verified_file_) return nullptr;
        return std::move(verified_table_);
    }
};

void SimDialogs::ShowError(const std::string& text) {
    program_.ModalBox("error", text);
}
bool SimDialogs::Confirm(const std::string& caption, const std::string& question) {
    const bool ok = program_.ModalBox("question", caption + ": " + question);
    program_.DeleteQuestion(ok);
    return ok;
}
void SimDialogs::ShowScriptError(const std::string& text) {
    program_.ScriptErrorShown();
    program_.ModalBox("script error", text);
}
Point SimCursor::Position() {
    program_.CursorRead(position);
    return position;
}
void SimShell::Open(const std::string& file, const std::string& dir) {
    MemoryShell::Open(file, dir);
    program_.Launched(file);
}
bool SimShell::ParseScript(const std::string& command, int language_index) {
    MemoryShell::ParseScript(command, language_index);
    program_.Launched(command);
    return program_.HandToEngine(command, language_index);
}
void SimDesktop::SynthesiseClick(MouseButton button, Point at) {
    MemoryDesktop::SynthesiseClick(button, at);
    program_.Replayed(button, at);
}
void SimWindow::Close() {
    ++close_requests;
    program_.CloseRequest();
}
void SimWindow::ShowAbout(const std::string& heading, const std::string&, const std::string&) {
    program_.ModalBox("about", heading);
}

// A reading of the cursor inside a recognition loop: the first is the click's anchor, every
// later one a pass.
void Program::CursorRead(Point cursor) {
    read_since_step_ = true;
    if (frames_.empty() || frames_.back().loop != Loop::Recognition) return;
    Frame::State& loop = frames_.back();
    if (!loop.anchored) {
        loop.anchored = true;
        return;
    }
    ModelPass(loop, cursor);
}

// The recognition rules on their own counters, fed the step the recogniser takes from its
// anchor: a step that matches a symbol's next stroke moves it on, one that still matches the
// stroke being drawn keeps it, any other resets it (and may start it again at once); then the
// longest complete symbol with directions is chosen, the first of equally long ones, and it
// fires when the gesture has ended and it has a command.
void Program::ModelPass(Frame::State& loop, Point cursor) {
    const SymbolTable& t = app_.table;
    const Point anchor = app_.state.AnchorPos;
    const float dx = static_cast<float>(cursor.x - anchor.x);
    const float dy = static_cast<float>(anchor.y - cursor.y);
    if (IsStep(dx, dy)) {
        const std::int32_t a = MeasureDirection(dx, dy);
        Print(depth_, "(recognition: a step in the direction %d)", a);
        // A symbol of the table's full length has no slot past its end: it matches nothing.
        auto stroke = [&](int i, std::int32_t k) {
            return k >= 0 && k < kMaxDirections && DirectionMatches(t.Directions[i][k], a);
        };
        for (int i = 0; i < t.Count; ++i) {
            std::int32_t& p = model_progress_[i];
            if (p > 0 && stroke(i, p)) {
                ++p;
            } else if (p > 0 && !stroke(i, p - 1)) {
                p = 0;
            }
            if (p == 0 && stroke(i, 0)) p = 1;
        }
    }
    const int best = ModelBest();
    if (best >= 0 && !t.Commands[best].empty() && app_.state.GestureEnded) {
        Print(depth_, "(recognition: symbol %d fires)", best);
        for (int i = best + 1; i < t.Count; ++i) {
            if (t.Lengths[i] == t.Lengths[best] && model_progress_[i] == t.Lengths[i]) {
                ++g_action_count.launches_with_ties;
                break;
            }
        }
        loop.fires = best;
        loop.launch = t.Commands[best];
        ClearModel();
    }
}

// The longest complete symbol with directions by the model's counters, the first of equally long
// ones; -1 for none.
int Program::ModelBest() {
    const SymbolTable& t = app_.table;
    int best = -1;
    for (int i = 0; i < t.Count; ++i) {
        model_progress_[i] = std::min(model_progress_[i], t.Lengths[i]);
        const bool complete = t.Lengths[i] > 0 && model_progress_[i] == t.Lengths[i];
        if (complete && (best < 0 || t.Lengths[i] > t.Lengths[best])) best = i;
    }
    return best;
}

// Every launch is the command of the symbol that the rules chose in the innermost recognition.
void Program::Launched(const std::string& command) {
    ++g_action_count.launches;
    // The trail goes at the release, before a command that may take a while to start (a script
    // command is only handed to its engine, which takes no time; its trail goes right after).
    if (sys_.trail.visible && !IsScriptCommand(command)) {
        Fail("\"%s\" was launched while the trail still shows", command.c_str());
    }
    for (auto loop = frames_.rbegin(); loop != frames_.rend(); ++loop) {
        if (loop->loop != Loop::Recognition) continue;
        if (loop->fires < 0) {
            Fail("\"%s\" was launched; the recognition rules choose no symbol to fire",
                 command.c_str());
        }
        if (command != loop->launch) {
            Fail(
                "\"%s\" was launched, not \"%s\" of symbol %d that the recognition rules "
                "choose",
                command.c_str(), loop->launch.c_str(), loop->fires);
        }
        loop->fires = -1;
        return;
    }
    Fail("\"%s\" was launched outside a recognition", command.c_str());
}

// A "*" command as the Windows shell hands it to the engine: in the system's code page, or
// refused by the shell itself, with a box of its own, when a character has no place in it. The
// engine answers as a parse of the whole command does; a sound command is queued unless one runs
// and three wait, and then the engine says so in a box of its own and still accepts it.
bool Program::HandToEngine(const std::string& command, int language) {
    const std::optional<std::string> ansi = code_page_.FromUtf8(command);
    if (!ansi) {
        Print(depth_, "box of the shell: \"%s\" holds characters outside the code page",
              command.c_str());
        return true;
    }
    const script::ParseResult direct = script::ParseScript(*ansi);
    const bool full = scripts_.size() >= 1 + script::ScriptQueue::kMaxWaiting;
    std::string notice;
    const unsigned char answer = engine_.HandOver(*ansi, language, &notice);
    if (answer != (direct.ok ? 1 : 0)) {
        Fail("the script engine answered %d for \"%s\"; its parse %s it", answer, command.c_str(),
             direct.ok ? "accepts" : "rejects");
    }
    if (!direct.ok) {
        Print(depth_, "the script engine rejects \"%s\": %s", command.c_str(),
              direct.error.c_str());
        rejection_unshown_ = true;
        return false;
    }
    const std::string expected = full ? script::FailureText(script::MessageId::QueueFull, language,
                                                            {WrittenCp1251(direct.name)})
                                      : std::string();
    if (notice != expected) {
        Fail(
            "with %zu commands queued, the script engine's notice for \"%s\" is \"%s\", not "
            "\"%s\"",
            scripts_.size(), command.c_str(), notice.c_str(), expected.c_str());
    }
    if (full) {
        Print(depth_, "engine box: \"%s\"", notice.c_str());
        return true;
    }
    scripts_.push_back({direct.name, direct.actions, language});
    Print(depth_, "the script engine queues \"%s\" (%zu queued)", command.c_str(), scripts_.size());
    return true;
}

// The program's own "Parse error!" box answers a command that the engine rejected, and only
// that.
void Program::ScriptErrorShown() {
    if (!rejection_unshown_) Fail("a script error box without a command the engine rejected");
    rejection_unshown_ = false;
}

// The command that runs goes to its end: its statements were handed to the executor as a parse
// of the command gives them, in order, up to the one that fails, off the window's thread; a
// failure reaches the user in the engine's box, naming the statement, its place and the command.
void Program::FinishScript(std::size_t fail_at, bool with_reason) {
    const SimEngine::Expected e = scripts_.front();
    scripts_.pop_front();
    const SimEngine::Ran ran = engine_.Finish(fail_at, with_reason);
    if (ran.on_window_thread)
        Fail("script command \"%s\" ran on the window's thread", e.name.c_str());
    const std::size_t n = e.actions.size();
    const bool fails = fail_at >= 1 && fail_at <= n;
    const std::size_t done = fails ? fail_at : n;
    for (std::size_t i = 0; i < std::max(done, ran.actions.size()); ++i) {
        const std::string want = i < done ? ActionText(e.actions[i]) : "(nothing)";
        const std::string got = i < ran.actions.size() ? ran.actions[i] : "(nothing)";
        if (want != got) {
            Fail("action %zu of script command \"%s\" ran as \"%s\", not \"%s\"", i + 1,
                 e.name.c_str(), got.c_str(), want.c_str());
        }
    }
    std::vector<std::string> boxes;
    if (fails) {
        using script::MessageId;
        const std::string statement = WrittenCp1251(e.actions[fail_at - 1].statement);
        const std::string place = std::to_string(fail_at);
        const std::string name = WrittenCp1251(e.name);
        boxes.push_back(with_reason
                            ? script::FailureText(MessageId::StatementFailedBecause, e.language,
                                                  {statement, place, name, SimEngine::kReason})
                            : script::FailureText(MessageId::StatementFailed, e.language,
                                                  {statement, place, name}));
    }
    for (const std::string& box : ran.boxes) Print(depth_, "engine box: \"%s\"", box.c_str());
    if (ran.boxes != boxes) {
        Fail("script command \"%s\" ended with %zu engine boxes (\"%s\"), not %zu (\"%s\")",
             e.name.c_str(), ran.boxes.size(), ran.boxes.empty() ? "" : ran.boxes[0].c_str(),
             boxes.size(), boxes.empty() ? "" : boxes[0].c_str());
    }
}

void Program::DeleteQuestion(bool ok) {
    ++g_action_count.delete_questions;
    if (!ok) return;
    ++g_action_count.deletions_confirmed;
    const SymbolTable& t = app_.table;
    for (int i = controls_.List1.ItemIndex() + 1; i < t.Count; ++i) {
        if (!t.Commands[i].empty()) {
            ++g_action_count.deletions_with_later_commands;
            return;
        }
    }
}

void Program::Fail(const char* format, ...) {
    std::fprintf(stderr, "\n*** invariant failed: ");
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    const SessionState& s = app_.state;
    std::fprintf(stderr,
                 "\n    Count=%d List1=%d List2=%d Stopped=%d recordings=%d Playing=%d "
                 "DraggingStart=%d Suspended=%d UseMouse=%d button code=%d depth=%d\n",
                 app_.table.Count, controls_.List1.Count(), controls_.List2.Count(), s.Stopped,
                 recordings_, s.Playing, s.DraggingStart, s.Suspended, controls_.UseMouse.Checked(),
                 sys_.hooks.button_code, depth_);
    std::fprintf(stderr, "    gesture.ini:\n%s\n", File().c_str());
    std::abort();
}

void Program::Check(const char* where, ...) {
    char place[128];
    va_list args;
    va_start(args, where);
    std::vsnprintf(place, sizeof place, where, args);
    va_end(args);

    const SymbolTable& t = app_.table;
    MemoryControls& c = controls_;
    if (t.Count < 0 || t.Count > kMaxSymbols)
        Fail("%s: Count %d is outside 0..101", place, t.Count);
    for (int i = 0; i < kMaxSymbols; ++i) {
        if (t.Lengths[i] < 0 || t.Lengths[i] > kMaxDirections) {
            Fail("%s: symbol %d has %d directions", place, i, t.Lengths[i]);
        }
    }
    if (c.List1.Count() != c.List2.Count()) {
        Fail("%s: List1 has %d lines, List2 %d", place, c.List1.Count(), c.List2.Count());
    }
    const bool recording = RecordingRunsNow();
    if (!recording && recordings_ == 0 && c.List1.Count() != t.Count) {
        Fail("%s: the lists have %d lines for %d symbols", place, c.List1.Count(), t.Count);
    }
    if (recording && (c.List1.Count() <= t.Count || c.List1.Count() > kMaxSymbols)) {
        Fail("%s: the lists have %d lines while symbol %d is recorded", place, c.List1.Count(),
             t.Count);
    }
    for (int i = 0; i < c.List1.Count(); ++i) {
        if (c.List1.Item(i) != IntToText(i)) {
            Fail("%s: List1 line %d reads \"%s\"", place, i, c.List1.Item(i).c_str());
        }
        if (i < kMaxSymbols && c.List2.Item(i) != CommandDisplayText(t.Commands[i])) {
            Fail("%s: List2 line %d reads \"%s\" for the command \"%s\"", place, i,
                 c.List2.Item(i).c_str(), t.Commands[i].c_str());
        }
    }
    if (recording) {
        if (c.Button1.Enabled() || c.Button3.Enabled()) {
            Fail("%s: Button1 or Button3 enabled during a recording", place);
        }
        if (c.List1.Enabled() && !Skip().list1_during_recording) {
            Fail("%s: List1 enabled during a recording", place);
        }
    }
    if (recordings_ > 1 && !Skip().second_recording) {
        Fail("%s: %d recordings run at once", place, recordings_);
    }
    if ((!c.UseMouse.Checked() || app_.state.Suspended) && sys_.hooks.button_code != 0 &&
        !Skip().button_code_while_off) {
        Fail("%s: the hook library's button code is %d while gestures are off", place,
             sys_.hooks.button_code);
    }
    // While gestures are on and nothing suspends them, the library watches the chosen button;
    // only while a replay's own click goes through does it watch none.
    if (c.UseMouse.Checked() && !app_.state.Suspended) {
        const int chosen = c.UseLeft.Checked()     ? 1
                           : c.UseMiddle.Checked() ? 2
                           : c.UseRight.Checked()  ? 3
                                                   : 0;
        const int code = sys_.hooks.button_code;
        if (code != chosen && !(code == 0 && replays_ > 0)) {
            Fail("%s: the hook library's button code is %d while button %d is chosen", place, code,
                 chosen);
        }
    }
    // At rest (no loop runs, no box is open) the window is ready for the user's next step.
    if (started_ && depth_ <= 1 && boxes_ == 0) {
        if (!c.List1.Enabled() || !c.Button1.Enabled() || !c.Button3.Enabled()) {
            Fail("%s: at rest, List1 %s, Button1 %s, Button3 %s", place,
                 c.List1.Enabled() ? "enabled" : "disabled",
                 c.Button1.Enabled() ? "enabled" : "disabled",
                 c.Button3.Enabled() ? "enabled" : "disabled");
        }
        // Idle, the program takes every report the library posts, in order: none is held back.
        if (sys_.pump.held) Fail("%s: at rest, the hook library's reports are held back", place);
        const char* record = Text(TextId::RecordCaption, app_.state.LanguageIndex);
        if (c.Button2.Caption() != record) {
            Fail("%s: at rest, Button2 reads \"%s\", not \"%s\"", place,
                 c.Button2.Caption().c_str(), record);
        }
    }
    if (started_ && DuplicateEntries(c.MSL.items) > start_duplicates_) {
        Fail("%s: the command list holds an entry twice (A to Z folded)", place);
    }
    if (!Skip().empty_symbol) {
        // Whether a symbol without directions would count as complete in a recognition pass.
        const auto progress = app_.Progress;
        const int best = SelectLongestComplete(app_);
        app_.Progress = progress;
        if (best >= 0 && t.Lengths[best] == 0) {
            Fail("%s: symbol %d, without directions, is complete", place, best);
        }
        // Between the passes of a recognition, the recogniser would select the symbol that the
        // recognition rules choose, fired or not.
        if (!frames_.empty() && frames_.back().loop == Loop::Recognition &&
            frames_.back().anchored && !app_.state.Stopped && ModelBest() != best) {
            Fail("%s: the recogniser selects symbol %d; the recognition rules choose %d", place,
                 best, ModelBest());
        }
    }
    CheckTrail(place);
    // A write that changes nothing leaves the file alone: no replace, no new time stamp.
    if (store_.unchanged_replaces > 0) {
        Fail("%s: gesture.ini was replaced with the bytes it held", place);
    }
    // The engine runs a command exactly while one it accepted has not ended; the program's box
    // for a rejected command came right after the rejection.
    if (engine_.Running() == scripts_.empty()) {
        Fail("%s: the script engine %s with %zu commands queued", place,
             engine_.Running() ? "runs a command" : "runs nothing", scripts_.size());
    }
    if (rejection_unshown_) Fail("%s: the script engine rejected a command; no box said so", place);
    // A session that could not read the file at its start never writes to it: the file keeps
    // what it held before the fault, also once it reads again.
    if (settings_.ReadOnlySession() && File() != file_at_start_) {
        Fail("%s: a session that could not read gesture.ini changed it", place);
    }
    // Until start-up has loaded the file, the program holds less than it.
    if (started_ && recordings_ == 0 && !file_faults()) CheckReload(place);
}

// The trail shows only while a stroke is drawn with gestures on and the trail switched on, and
// the window shows what the program last handed it.
void Program::CheckTrail(const char* where) {
    const MemoryTrailOverlay& trail = sys_.trail;
    if (started_ && app_.TrailOn != controls_.CheckBox3.Checked()) {
        Fail("%s: the trail is %s while its box is %s", where, app_.TrailOn ? "on" : "off",
             controls_.CheckBox3.Checked() ? "checked" : "clear");
    }
    if (trail.visible != app_.Trail.shown) {
        Fail("%s: the trail window is %s, the program has it %s", where,
             trail.visible ? "up" : "down", app_.Trail.shown ? "shown" : "hidden");
    }
    if (trail.inconsistent > 0) Fail("%s: a trail update claimed points it never handed", where);
    if (!trail.visible) return;
    const bool recognition = std::any_of(frames_.begin(), frames_.end(), [](const Frame::State& f) {
        return f.loop == Loop::Recognition;
    });
    if (!recognition) Fail("%s: the trail shows with no recognition running", where);
    if (!app_.TrailOn || !controls_.UseMouse.Checked() || app_.state.Suspended || app_.Closing) {
        Fail("%s: the trail shows while %s", where,
             !app_.TrailOn                  ? "it is switched off"
             : !controls_.UseMouse.Checked() ? "gestures are off"
             : app_.state.Suspended          ? "gestures are suspended"
                                             : "the program closes");
    }
    if (!trail.complete && !trail.label.empty()) {
        Fail("%s: the trail names \"%s\" while nothing would fire", where, trail.label.c_str());
    }
    if (trail.label != app_.Trail.label) {
        Fail("%s: the trail window names \"%s\", the program \"%s\"", where,
             trail.label.c_str(), app_.Trail.label.c_str());
    }
}

// The file as it is now, loaded by a fresh start, gives the table, the commands and the
// command list that the program holds.
void Program::CheckReload(const char* where) {
    const std::string file = File();
    if (verified_table_ && file == verified_file_ && SameTable(*verified_table_, app_.table) &&
        verified_msl_ == controls_.MSL.items) {
        return;
    }
    auto fresh = std::make_unique<MemoryApp>();
    fresh->File() = file;
    // The counts as the file holds them, before the start-up reads close its gaps.
    const std::int32_t entries = fresh->settings.ReadNumber("Messages", "NumOfMessages", 0);
    const std::int32_t num = fresh->settings.ReadNumber("Main", "Num", 0);
    LoadCommandList(fresh->settings, fresh->controls.MSL, fresh->sys.dialogs);
    LoadSymbols(fresh->settings, fresh->app.table, fresh->controls.List1, fresh->controls.List2,
                fresh->sys.dialogs);
    CheckCountKeys(where, entries, num, fresh->sys.dialogs.errors.empty());
    const std::string difference = SavedDifference(app_.table, fresh->app.table);
    if (!difference.empty()) Fail("%s: the file reloads %s", where, difference.c_str());
    if (controls_.MSL.items.size() != fresh->controls.MSL.items.size()) {
        Fail("%s: the command list reloads with %d entries, not %d", where,
             fresh->controls.MSL.Count(), controls_.MSL.Count());
    }
    // An entry added with blanks at an end is kept with them in the list until the next start.
    for (std::size_t k = 0; k < controls_.MSL.items.size(); ++k) {
        if (!ReadsBackAs(controls_.MSL.items[k], fresh->controls.MSL.items[k])) {
            Fail("%s: command-list entry %zu reloads as \"%s\", not \"%s\"", where, k,
                 fresh->controls.MSL.items[k].c_str(), controls_.MSL.items[k].c_str());
        }
    }
    verified_file_ = file;
    if (!verified_table_) verified_table_ = std::make_unique<SymbolTable>();
    *verified_table_ = app_.table;
    verified_msl_ = controls_.MSL.items;
}

// The count keys say how much the file holds: "NumOfMessages" the command list's entries, "Num"
// the symbols (those without directions at the end may be left out, as they are not written).
// Read as start-up reads them, so a hand-written count outside their range is taken as it reads.
void Program::CheckCountKeys(const char* where, std::int32_t entries, std::int32_t num,
                             bool symbols_read) {
    if (std::max(entries, 0) != controls_.MSL.Count()) {
        Fail("%s: NumOfMessages reads %d for %d command-list entries", where, entries,
             controls_.MSL.Count());
    }
    // A directions entry that does not read ends the table before the count.
    if (!symbols_read) return;
    const SymbolTable& t = app_.table;
    num = std::clamp<std::int32_t>(num, 0, kMaxSymbols);
    int written = t.Count;
    while (written > num && t.Lengths[written - 1] == 0) --written;
    if (num != written) Fail("%s: Num reads %d for %d symbols", where, num, t.Count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t ini_size = nul != nullptr ? static_cast<std::size_t>(nul - data) : size;
    const std::size_t rest = nul != nullptr ? size - ini_size - 1 : 0;
    Input input(nul != nullptr ? nul + 1 : data + size, rest);

    std::map<std::string, std::string> files;
    StartFault fault = StartFault::None;
    files["gesture.ini"].assign(reinterpret_cast<const char*>(data), ini_size);
    Print(0, "gesture.ini at the start (%zu bytes):\n%s", ini_size, files["gesture.ini"].c_str());
    const int pump_limit = static_cast<int>(rest) * kPumpsPerInputByte + 4 * kWindDownPumps;

    // The program runs until the input is used up; an Exit or a close ends its process, and a
    // new start on the same file takes the rest of the input.
    std::unique_ptr<SymbolTable> saved;
    for (int start = 0;; ++start) {
        if (start > 0) Print(0, "-- Quillo starts again");
        auto program = std::make_unique<Program>(input, files, fault);
        program->SetPumpLimit(pump_limit);
        program->ExpectAfterStart(std::move(saved));
        try {
            program->Run();
            return 0;
        } catch (const ProcessEnded&) {
            SimStore& store = program->store();
            Print(0, store.cut ? "-- the process died in the middle of a write"
                               : "-- the process ended");
            saved = program->SavedTable();
            files = store.files;
            fault = store.next_start;
            files.erase("gesture.ini.tmp");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "*** an exception left the program: %s\n", e.what());
            std::abort();
        }
        if (input.Exhausted()) return 0;
    }
}

// Mutations keep the two parts of an input apart. A NUL that a mutation put into the starting
// file would cut it there and hand its tail (the command lines, the [Messages] section) to the
// actions; so the file is mutated on its own and never gains a NUL, and the actions are mutated
// on their own behind it. Crossing over with other inputs happens within each part.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t max_size, unsigned int seed) {
    std::minstd_rand random(seed);
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t file = nul != nullptr ? static_cast<std::size_t>(nul - data) : size;
    if (file + 1 >= max_size) return LLVMFuzzerMutate(data, size, max_size);
    if (nul == nullptr) {
        // A settings file alone: its actions begin.
        data[file] = 0;
        data[file + 1] = static_cast<std::uint8_t>(random());
        return file + 2;
    }
    const std::size_t actions = size - file - 1;
    if (file == 0 || actions == 0 || random() % 4 != 0) {
        return file + 1 + LLVMFuzzerMutate(data + file + 1, actions, max_size - file - 1);
    }
    const std::vector<std::uint8_t> kept(data + file + 1, data + size);
    std::size_t mutated = LLVMFuzzerMutate(data, file, max_size - actions - 1);
    std::replace(data, data + mutated, std::uint8_t{0}, std::uint8_t{'\n'});
    data[mutated] = 0;
    std::copy(kept.begin(), kept.end(), data + mutated + 1);
    return mutated + 1 + actions;
}
