// The in-memory platform: a scripted cursor path, a fake clock, and a message pump that
// delivers scripted events ("on the 3rd pump, release the button"), so the polling loops and
// the handlers nested inside them run in the tests exactly as they run on Windows.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/system.h"

namespace quillo {

class MemoryCursor : public Cursor {
public:
    // Each read takes the next point of the path; after the last one the cursor stays there.
    Point Position() override;
    void MoveTo(Point p) override;
    void FollowPath(const std::vector<Point>& path);
    void Set(Point p) { position_ = p; }
    // Where the cursor is now, without taking a point of the path.
    Point Current() const { return position_; }

    std::vector<Point> moves;  // every MoveTo, in order
    int reads = 0;

private:
    Point position_;
    std::deque<Point> path_;
};

class MemoryClock : public Clock {
public:
    void Sleep(std::uint32_t ms) override { now += ms; }
    std::uint32_t TickCount() override { return now; }
    std::uint32_t now = 0;
};

class ScriptedPump : public MessagePump {
public:
    // Pauses advance `clock` (none: pauses take no time).
    explicit ScriptedPump(MemoryClock* clock = nullptr) : clock_(clock) {}
    void Pump() override;
    bool HoldReports(bool hold) override;
    // A report the next pump would take has arrived already: the pause ends at once.
    // Otherwise the whole pause passes on the clock.
    void PauseUntilReport(std::uint32_t ms) override;
    // Runs `event` during the n-th pump from now (1 = the next one).
    void At(int n, std::function<void()> event);
    // Runs `event` once, during the first pump at which `condition` holds.
    void When(std::function<bool()> condition, std::function<void()> event);
    // Queues a report of the hook library (`event` hands it to the program): a pump from the
    // n-th one on runs it, as a real pump takes a report from the queue: one report per pump,
    // in the order they were queued, none while reports are held.
    void Report(int n, std::function<void()> event);
    int pumps = 0;
    bool held = false;

private:
    struct Scheduled {
        int at;  // pump number, or 0 for a conditional event
        std::function<bool()> condition;
        std::function<void()> event;
    };
    MemoryClock* clock_;
    std::vector<Scheduled> scheduled_;
    std::deque<Scheduled> reports_;  // `at`: the first pump that may take it
};

class MemoryScreen : public Screen {
public:
    explicit MemoryScreen(const MemoryCursor& cursor) : cursor_(cursor) {}
    Size PrimarySize() override { return size; }
    // One monitor, the primary one, unless a test adds a second one beside it (anywhere, also
    // above or left of the primary, at negative coordinates). A point on neither is taken as on
    // the primary.
    Rect PointerMonitor() override {
        return OnSecond(cursor_.Current()) ? second : Rect{0, 0, size.width, size.height};
    }
    std::uint32_t DpiAt(Point p) override { return OnSecond(p) ? second_dpi : dpi; }
    bool OnSecond(Point p) const {
        return second_dpi != 0 && p.x >= second.left && p.x < second.right && p.y >= second.top &&
               p.y < second.bottom;
    }
    Size size{1024, 768};
    std::uint32_t dpi = 96;
    Rect second{};
    std::uint32_t second_dpi = 0;  // 0: no second monitor

private:
    const MemoryCursor& cursor_;
};

class MemoryDialogs : public Dialogs {
public:
    void ShowError(const std::string& text) override {
        errors.push_back(text);
        if (while_error_open) while_error_open(text);
    }
    bool Confirm(const std::string& caption, const std::string& question) override;
    void ShowScriptError(const std::string& text) override {
        script_errors.push_back(text);
        if (while_script_error_open) while_script_error_open(text);
    }
    void Beep() override { ++beeps; }

    std::vector<std::string> errors;
    // Runs while an error box is open, as the handlers its message loop dispatches would run
    // (a tray menu's Exit, a second close request, the activation of its owner as it closes).
    std::function<void(const std::string&)> while_error_open;
    std::vector<std::pair<std::string, std::string>> confirmations;  // caption, question
    std::vector<std::string> script_errors;
    std::function<void(const std::string&)> while_script_error_open;
    int beeps = 0;
    bool answer_ok = true;
};

class MemoryShell : public Shell {
public:
    void Open(const std::string& file, const std::string& dir) override {
        opened.emplace_back(file, dir);
        if (while_launching) while_launching(file);
    }
    bool ParseScript(const std::string& command, int language_index) override {
        scripts.push_back(command);
        script_languages.push_back(language_index);
        if (while_launching) while_launching(command);
        return script_result;
    }
    // Runs as a command is handed on, with the command.
    std::function<void(const std::string&)> while_launching;
    std::vector<std::pair<std::string, std::string>> opened;  // file, working directory
    std::vector<std::string> scripts;
    std::vector<int> script_languages;  // the language index of each script
    bool script_result = true;
};

class MemoryDesktop : public Desktop {
public:
    WindowId Foreground() override { return foreground; }
    void SetForeground(WindowId window) override {
        foreground = window;
        foreground_calls.push_back(window);
    }
    WindowId DesktopWindow() override { return kDesktop; }
    WindowId ApplicationWindow() override { return kApplication; }
    ForegroundInfo ForegroundDetails() override { return details; }
    Rect ForegroundMonitor() override { return monitor; }
    void SynthesiseClick(MouseButton button, Point at) override {
        clicks.push_back(button);
        click_points.push_back(at);
    }
    bool ShiftDown() override { return shift_down; }
    bool ButtonHeld(MouseButton button) override {
        return held[button == MouseButton::Left ? 0 : button == MouseButton::Middle ? 1 : 2];
    }
    std::vector<TopWindow> TopLevelWindows() override {
        ++window_lists;
        return windows;
    }

    static constexpr WindowId kDesktop = 1;
    static constexpr WindowId kApplication = 2;
    WindowId foreground = 100;
    std::vector<WindowId> foreground_calls;
    ForegroundInfo details;
    Rect monitor{0, 0, 1024, 768};  // the foreground window's monitor
    std::vector<MouseButton> clicks;
    std::vector<Point> click_points;  // where each click was made
    bool shift_down = false;
    std::array<bool, 3> held{};  // left, middle, right held down where the windows see them
    std::vector<TopWindow> windows;  // the top-level windows, from the top down
    int window_lists = 0;            // how often they were asked for
};

class MemoryAutostart : public Autostart {
public:
    bool Exists() override { return value_exists; }
    void Enable() override {
        value_exists = true;
        ++writes;
    }
    void Disable() override { value_exists = false; }
    bool value_exists = false;
    int writes = 0;
};

class MemoryHookLibrary : public HookLibrary {
public:
    void InstallHook() override { calls.push_back("InstallHook"); }
    void UnInstallHook() override { calls.push_back("UnInstallHook"); }
    void UnInstallHookKB() override { calls.push_back("UnInstallHookKB"); }
    void SetMainWindow(std::uint32_t window) override { main_window = window; }
    void SetButtonCode(std::uint8_t code) override {
        button_code = code;
        button_codes.push_back(code);
    }
    void SetFullScreen(std::uint8_t value) override { full_screen = value; }
    void ReportTaken() override { ++reports_taken; }
    void SetExcluded(const ExcludedWindows& e) override {
        excluded = e;
        ++excluded_writes;
    }
    void ReinstallHooks() override { calls.push_back("ReinstallHooks"); }
    void ForgetHeldPress() override { calls.push_back("ForgetHeldPress"); }
    HookSighting Sighting() override {
        HookSighting now = sighting;
        if (clock_now) now.now = *clock_now;
        return now;
    }

    std::vector<std::string> calls;
    HookSighting sighting;  // what Sighting answers
    const std::uint32_t* clock_now = nullptr;  // when set, Sighting reads the time there
    std::uint32_t main_window = 0;
    std::uint8_t button_code = 0;
    std::vector<std::uint8_t> button_codes;  // every store, in order
    std::uint8_t full_screen = 0;
    std::uint32_t reports_taken = 0;
    ExcludedWindows excluded;  // as the library would read it now
    int excluded_writes = 0;
};

class MemoryTrayIcon : public TrayIcon {
public:
    bool Add() override {
        ++adds;
        if (refusals > 0) {
            --refusals;
            return false;
        }
        present = true;
        return true;
    }
    void Remove() override { present = false; }
    void SetImage(TrayIconImage i) override { images.push_back(i); }
    TrayIconImage Image() const { return images.empty() ? TrayIconImage::Program : images.back(); }
    bool present = false;
    int adds = 0;                       // every attempt
    int refusals = 0;                   // how many attempts from now on the shell refuses
    std::vector<TrayIconImage> images;  // every change, in order
};

class MemoryProcess : public Process {
public:
    std::string ExecutableDir() override { return exe_dir; }
    void ChangeDirectory(const std::string& dir) override { current_dir = dir; }
    std::int32_t SystemMajorVersion() override { return major_version; }
    std::string exe_dir = "C:\\Quillo\\";
    std::string current_dir;
    std::int32_t major_version = 10;
};

// The trail window, as the tests look at it: what it shows now and how it was updated.
class MemoryTrailOverlay : public TrailOverlay {
public:
    void Show(const TrailFrame& frame) override {
        ++updates;
        if (frame.drawn == 0) ++full_draws;
        // A frame with no new point, the same colour and the same label shows nothing new.
        if (visible && frame.drawn == frame.count && frame.count == points.size() &&
            frame.complete == complete && frame.label == label) {
            ++idle;
        }
        // A frame hands over its new points only; the ones drawn before stay as they were.
        if (frame.drawn > 0 && frame.drawn > points.size()) ++inconsistent;
        points.assign(frame.points, frame.points + frame.count);
        visible = true;
        complete = frame.complete;
        label.assign(frame.label.data(), frame.label.size());
    }
    void Hide() override {
        visible = false;
        ++hides;
    }
    bool visible = false;
    std::vector<Point> points;
    bool complete = false;
    std::string label;
    int updates = 0;
    int full_draws = 0;
    int hides = 0;
    int inconsistent = 0;  // frames that claimed more points drawn than were handed over
    int idle = 0;          // frames handed over with nothing new to show
};

// The pointer's path as Hookra.dll keeps it, on a block in memory: the same ring, written by
// Add as the mouse hook writes it, read by the core as the Win32 build reads the shared block.
class MemoryPointerPath : public PointerPath {
public:
    MemoryPointerPath();
    std::uint32_t Head() override;
    std::size_t ReadSince(std::uint32_t& next, PathPoint* out, std::size_t capacity) override;
    // A move the mouse hook saw.
    void Add(Point p, std::uint32_t time);
    int reads = 0;  // calls of ReadSince

private:
    std::vector<unsigned char> block_;
};

// All of the above, ready to hand to the core.
struct MemorySystem {
    MemoryCursor cursor;
    MemoryClock clock;
    ScriptedPump pump{&clock};
    MemoryScreen screen{cursor};
    MemoryDialogs dialogs;
    MemoryShell shell;
    MemoryDesktop desktop;
    MemoryAutostart autostart;
    MemoryHookLibrary hooks;
    MemoryTrayIcon tray;
    MemoryProcess process;
    MemoryTrailOverlay trail;
    MemoryPointerPath path;

    Platform AsPlatform() {
        return Platform{cursor,    clock, pump, screen,  dialogs, shell, desktop,
                        autostart, hooks, tray, process, trail,   path};
    }
    // The mouse moves the pointer to `p`: the hook sees the move (now, on the clock) and the
    // cursor is there.
    void HookMove(Point p) {
        path.Add(p, clock.now);
        cursor.Set(p);
    }
};

}  // namespace quillo
