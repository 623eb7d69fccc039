// The desktop on Windows: the foreground window and its monitor, the Shift key, and the clicks
// the program replays through the hook library as tagged input.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "platform/system.h"

namespace quillo::win32 {

struct ProgramImageInfo {
    std::string path;  // UTF-8; empty when the process could not be asked
    std::string name;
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
    void SynthesiseClick(MouseButton button, Point at) override;
    bool ShiftDown() override;
    // The physical button's state, as GetAsyncKeyState reads it, mapped to the logical button
    // when the user has swapped the buttons. A press that a hook swallowed never shows there.
    bool ButtonHeld(MouseButton button) override;
    std::vector<TopWindow> TopLevelWindows() override;

private:
    // What a process's executable is, read once for each process while it has windows.
    const ProgramImageInfo& ImageOf(DWORD pid);

    HWND& application_window_;
    std::map<DWORD, ProgramImageInfo> images_;
};

}  // namespace quillo::win32
