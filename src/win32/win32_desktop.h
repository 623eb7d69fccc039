// The desktop on Windows: the foreground window and its monitor, the Shift key, and the clicks
// the program replays through the hook library as tagged input.
#pragma once

#include <windows.h>

#include "platform/system.h"

namespace quillo::win32 {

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

private:
    HWND& application_window_;
};

}  // namespace quillo::win32
