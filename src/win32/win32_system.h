// The platform services on Windows.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/system.h"

namespace quillo::win32 {

// Puts the program's platform interfaces on top of Win32 calls, most of them plain forwards that
// keep nothing between calls. The message pump and the hook library object carry state: reports
// arrive as posted messages, the pump dispatches them, and the count of those taken goes back
// through a shared memory block. Dialogs and desktop hold references to window handles, so they
// see a handle assigned after they were built, and those variables must outlive them.
class Win32Cursor : public Cursor {
public:
    Point Position() override;
    void MoveTo(Point p) override;
};

class Win32Clock : public Clock {
public:
    void Sleep(std::uint32_t ms) override { ::Sleep(ms); }
    std::uint32_t TickCount() override { return GetTickCount(); }
};

class Win32MessagePump : public MessagePump {
public:
    // Lets the window see keys before dialog navigation handles them.
    explicit Win32MessagePump(std::function<bool(MSG&)> pre_translate)
        : pre_translate_(std::move(pre_translate)) {}
    // Dispatches at most one hook report per call; after it, messages numbered below and above the
    // report's are still drained.
    void Pump() override;
    // Returns the previous setting, so a nested holder can put it back.
    bool HoldReports(bool hold) override;
    void PauseUntilReport(std::uint32_t ms) override;

private:
    std::function<bool(MSG&)> pre_translate_;
    // While set, reports stay queued and PauseUntilReport sleeps its full time, since a queued
    // report would end each pause at once.
    bool held_ = false;
};

class Win32Screen : public Screen {
public:
    Size PrimarySize() override;
    Rect PointerMonitor() override;
    std::uint32_t DpiAt(Point p) override;
};

class Win32Dialogs : public Dialogs {
public:
    explicit Win32Dialogs(HWND& owner) : owner_(owner) {}
    void ShowError(const std::string& text) override;
    bool Confirm(const std::string& caption, const std::string& question) override;
    void ShowScriptError(const std::string& text) override;
    void Beep() override { MessageBeep(MB_OK); }

private:
    HWND& owner_;
};

class Win32Shell : public Shell {
public:
    void Open(const std::string& file, const std::string& dir) override;
    // True does not prove the script ran: a command refused for its characters also returns true,
    // after its own message.
    bool ParseScript(const std::string& command, int language_index) override;
};

class Win32Desktop : public Desktop {
public:
    explicit Win32Desktop(HWND& application_window) : application_window_(application_window) {}
    WindowId Foreground() override;
    void SetForeground(WindowId window) override;
    WindowId DesktopWindow() override;
    WindowId ApplicationWindow() override;
    ForegroundInfo ForegroundDetails() override;
    Rect ForegroundMonitor() override;
    // Sends two inputs when the cursor is already at the point, otherwise up to four: there, down,
    // up, back.
    void SynthesiseClick(MouseButton button, Point at) override;
    bool ShiftDown() override;

private:
    HWND& application_window_;
};

class Win32Autostart : public Autostart {
public:
    bool Exists() override;
    void Enable() override;
    void Disable() override;
};

class Win32HookLibrary : public HookLibrary {
public:
    // Creates (or opens) the shared block.
    Win32HookLibrary();
    void InstallHook() override;
    void UnInstallHook() override;
    void UnInstallHookKB() override;
    void SetMainWindow(std::uint32_t window) override;
    void SetButtonCode(std::uint8_t code) override;
    void SetFullScreen(std::uint8_t value) override;
    void ReportTaken() override;

private:
    // Null when the mapping or its view failed; the setters then write nothing.
    volatile std::uint8_t* block_ = nullptr;
    std::uint32_t reports_taken_ = 0;
};

class Win32Process : public Process {
public:
    // Keeps the trailing backslash: "C:\Apps\q.exe" gives "C:\Apps\".
    std::string ExecutableDir() override;
    void ChangeDirectory(const std::string& dir) override;
    // Returns 0 when the version cannot be read.
    std::int32_t SystemMajorVersion() override;
};

}  // namespace quillo::win32
