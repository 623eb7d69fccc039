/*
 * Picks a work area, centres a window in it and finds the DPI at its middle. The three steps share
 * one RECT in screen coordinates, so a caller can size a dialog for that DPI before centring it.
 */
#include "win32/dialog_place.h"

#include <algorithm>

#include "hookra/monitor_dpi.h"

namespace quillo::win32 {

RECT DialogWorkArea(HWND owner) {
    HMONITOR monitor = nullptr;
    if (IsWindowVisible(owner) && !IsIconic(owner)) {
        monitor = MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST);
    } else {
        POINT pointer{};
        GetCursorPos(&pointer);
        monitor = MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST);
    }
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &info.rcWork, 0);
    return info.rcWork;
}

void CentreIn(HWND hwnd, const RECT& work) {
    RECT box{};
    GetWindowRect(hwnd, &box);
    const LONG width = box.right - box.left, height = box.bottom - box.top;
    // A window wider than the area starts at its left edge: 1200 in 1000 gives -100, raised to 0.
    const LONG x = work.left + std::max<LONG>(0, (work.right - work.left - width) / 2);
    const LONG y = work.top + std::max<LONG>(0, (work.bottom - work.top - height) / 2);
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

UINT WorkAreaDpi(const RECT& work) {
    return hookra::MonitorDpiAt(
        {work.left + (work.right - work.left) / 2, work.top + (work.bottom - work.top) / 2});
}

}  // namespace quillo::win32
