// What the core asks of the operating system, in narrow interfaces. The Win32 build and the
// in-memory test platform implement them; the core never sees a Windows header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"

namespace quillo {

class Cursor {
public:
    virtual ~Cursor() = default;
    virtual Point Position() = 0;
    virtual void MoveTo(Point p) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual void Sleep(std::uint32_t ms) = 0;
    virtual std::uint32_t TickCount() = 0;
};

class MessagePump {
public:
    virtual ~MessagePump() = default;
    // Handles the messages waiting in the thread's queue, then returns. Of the hook library's
    // reports it handles one at most, and none while they are held: the others wait in the
    // queue, in their order, for a later pump or the main loop. So each report has taken
    // effect before the next one is looked at, also when several queued up while the thread
    // was busy.
    virtual void Pump() = 0;
    // Whether Pump leaves the reports waiting; returns the setting it replaces.
    virtual bool HoldReports(bool hold) = 0;
    // Pauses for `ms`, but no longer than until a report arrives that Pump would take (at once
    // when one already waits). Nothing is handled here; the report waits for the next Pump.
    virtual void PauseUntilReport(std::uint32_t ms) = 0;
};

// Holds the hook library's reports back (or lets them through) for a scope, then restores
// what was set before.
class ReportHold {
public:
    ReportHold(MessagePump& pump, bool hold) : pump_(pump), previous_(pump.HoldReports(hold)) {}
    ~ReportHold() { pump_.HoldReports(previous_); }
    ReportHold(const ReportHold&) = delete;
    ReportHold& operator=(const ReportHold&) = delete;

private:
    MessagePump& pump_;
    bool previous_;
};

enum class MouseButton { Left, Middle, Right };

class Screen {
public:
    virtual ~Screen() = default;
    virtual Size PrimarySize() = 0;
    // The rectangle, in screen pixels, of the monitor the pointer is on.
    virtual Rect PointerMonitor() = 0;
    // The DPI of the monitor nearest to a screen point (96 at 100 % scaling).
    virtual std::uint32_t DpiAt(Point p) = 0;
};

// Message boxes owned by the main window.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The application's error box, titled "Quillo".
    virtual void ShowError(const std::string& text) = 0;
    // OK/Cancel with the question icon; true for OK.
    virtual bool Confirm(const std::string& caption, const std::string& question) = 0;
    // The script engine's failure: no caption, error icon, OK.
    virtual void ShowScriptError(const std::string& text) = 0;
    virtual void Beep() = 0;
};

class Shell {
public:
    virtual ~Shell() = default;
    // Opens `file` with its default action in the working directory `dir` (may be empty).
    virtual void Open(const std::string& file, const std::string& dir) = 0;
    // Hands a "*" command to the script engine; true when it accepted the command. Messages
    // about the command speak the language of `language_index` (1 Russian, else English).
    virtual bool ParseScript(const std::string& command, int language_index) = 0;
};

using WindowId = std::uintptr_t;

struct ForegroundInfo {
    Rect client;           // client area of the foreground window, in screen pixels
    bool topmost = false;  // WS_EX_TOPMOST is set
};

// A top-level window and the program it belongs to.
struct TopWindow {
    WindowId id = 0;
    std::uint32_t pid = 0;
    Rect bounds;             // the window rectangle, in screen pixels as the hook's points are
    bool topmost = false;    // WS_EX_TOPMOST
    bool minimised = false;  // iconic: it takes no press where it would lie
    bool own = false;        // one of Quillo's own windows
    bool shell = false;      // the desktop or the taskbar
    std::string path;        // the program's executable, UTF-8; empty when it cannot be read
    std::string name;        // its file name; empty when not even that can be read
};

// What the hook library needs to tell at a press whether the window under the pointer belongs
// to an excluded program (the excluded range of the shared block).
struct ExcludedWindows {
    struct Window {
        Rect bounds;
        bool listed = false;   // the window's program is excluded
        bool topmost = false;
    };
    std::vector<std::uint32_t> pids;  // the excluded programs' processes that have a window
    std::vector<Window> windows;      // from the top of the Z-order down
};

class Desktop {
public:
    virtual ~Desktop() = default;
    virtual WindowId Foreground() = 0;
    virtual void SetForeground(WindowId window) = 0;
    virtual WindowId DesktopWindow() = 0;
    virtual WindowId ApplicationWindow() = 0;
    virtual ForegroundInfo ForegroundDetails() = 0;
    // The whole of the monitor that the foreground window is on (the nearest one), in screen
    // pixels as ForegroundDetails gives them.
    virtual Rect ForegroundMonitor() = 0;
    // A press and a release of the button at `at` (screen pixels, as the hook library reports
    // them), tagged as a replay; the cursor then goes back to where it was.
    virtual void SynthesiseClick(MouseButton button, Point at) = 0;
    // Whether a Shift key is held down now.
    virtual bool ShiftDown() = 0;
    // Whether the user holds the button down where the windows see it: a press that reached
    // them, not one the hook library took.
    virtual bool ButtonHeld(MouseButton button) = 0;
    // The visible top-level windows that can take input, minimised ones among them, from the
    // top of the Z-order down; windows on another virtual desktop and click-through ones are
    // left out.
    virtual std::vector<TopWindow> TopLevelWindows() = 0;
};

// The per-user autostart value "Quillo".
class Autostart {
public:
    virtual ~Autostart() = default;
    virtual bool Exists() = 0;
    // Writes the running executable's path; throws FrameworkError when refused.
    virtual void Enable() = 0;
    virtual void Disable() = 0;
};

// The hook library and the shared block it reads.
// Tick counts of the system's last input (of any program, through any window) and of the last
// event each of the library's hooks saw, read at `now`.
struct HookSighting {
    std::uint32_t now = 0;
    std::uint32_t last_input = 0;
    std::uint32_t mouse_seen = 0;
    std::uint32_t keyboard_seen = 0;
};

class HookLibrary {
public:
    virtual ~HookLibrary() = default;
    virtual void InstallHook() = 0;
    virtual void UnInstallHook() = 0;
    virtual void UnInstallHookKB() = 0;
    virtual void SetMainWindow(std::uint32_t window) = 0;
    virtual void SetButtonCode(std::uint8_t code) = 0;
    virtual void SetFullScreen(std::uint8_t value) = 0;
    // Counts one report taken, in the block, so the library can tell a busy program.
    virtual void ReportTaken() = 0;
    // The excluded programs' windows, for the library's decision at a press. The library sees
    // either the whole of the last call or the whole of the one before, never a mixture.
    virtual void SetExcluded(const ExcludedWindows& excluded) = 0;
    // Each hook that is in goes out and in again, once (never two of one kind): Windows drops a
    // hook without a word. A gesture press held stays held.
    virtual void ReinstallHooks() = 0;
    // The library forgets a held gesture press whose release will not reach it, and a removal of
    // the mouse hook that waited for that release completes.
    virtual void ForgetHeldPress() = 0;
    virtual HookSighting Sighting() = 0;
};

// The pointer's path: every move of the pointer that the hook library saw, numbered in order,
// with its point (screen pixels, as Cursor gives them) and the tick count of the move. The
// program's own moves (a replayed click's, and the jumps of Cursor::MoveTo, which a reader
// starts after) are not part of it. Only the newest moves are kept (about a second at 1000
// moves a second); while the hooks are out, no move is added.
struct PathPoint {
    Point at;
    std::uint32_t time = 0;
};

class PointerPath {
public:
    virtual ~PointerPath() = default;
    // The number the next move will get: a reader that starts here reads only moves from now on.
    virtual std::uint32_t Head() = 0;
    // Copies the moves numbered from `next` on into `out` (oldest first, at most `capacity`)
    // and sets `next` past them; moves no longer kept are skipped. Returns how many; 0 when
    // none is new. Never allocates.
    virtual std::size_t ReadSince(std::uint32_t& next, PathPoint* out, std::size_t capacity) = 0;
};

// The running program's place in the system.
class Process {
public:
    virtual ~Process() = default;
    // The executable's folder, with its trailing backslash.
    virtual std::string ExecutableDir() = 0;
    virtual void ChangeDirectory(const std::string& dir) = 0;
    // The system's major version number, read in a way that is not subject to version lying.
    virtual std::int32_t SystemMajorVersion() = 0;
};

// The one notification-area icon.
enum class TrayIconImage { Program, Question };

class TrayIcon {
public:
    virtual ~TrayIcon() = default;
    // Hands the icon to the shell; false when the shell refused it (still starting, busy).
    virtual bool Add() = 0;
    virtual void Remove() = 0;
    // Changes the icon and hands the record to the shell again.
    virtual void SetImage(TrayIconImage image) = 0;
};

// What the trail window is handed at an update.
struct TrailFrame {
    const Point* points = nullptr;  // the stroke from its press point, in screen pixels
    std::size_t count = 0;
    // points[0, drawn) are on the screen as they are, in the colour asked for now: only the
    // segments after them are new. 0 draws the whole trail again.
    std::size_t drawn = 0;
    bool complete = false;   // a symbol would fire on release now
    std::string_view label;  // what the release would launch; empty for nothing
};

// The trail of a stroke: a window above the others, over the monitor where the stroke began,
// that takes no input and never becomes the foreground window.
class TrailOverlay {
public:
    virtual ~TrailOverlay() = default;
    // Shows the trail as the frame has it; the label goes beside its last point.
    virtual void Show(const TrailFrame& frame) = 0;
    virtual void Hide() = 0;
};

// Everything above, as one bundle handed to the core.
struct Platform {
    Cursor& cursor;
    Clock& clock;
    MessagePump& pump;
    Screen& screen;
    Dialogs& dialogs;
    Shell& shell;
    Desktop& desktop;
    Autostart& autostart;
    HookLibrary& hooks;
    TrayIcon& tray;
    Process& process;
    TrailOverlay& trail;
    PointerPath& path;
};

}  // namespace quillo
