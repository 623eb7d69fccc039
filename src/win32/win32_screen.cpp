/*
 * Answers questions about the cursor and the monitors by asking Windows at every call, so nothing
 * here goes stale when the display setup changes.
 */
#include "win32/win32_screen.h"

#include <windows.h>

#include "hookra/monitor_dpi.h"

namespace quillo::win32 {

Point Win32Cursor::Position() {
    POINT p{};
    GetCursorPos(&p);
    return {p.x, p.y};
}

void Win32Cursor::MoveTo(Point p) {
    SetCursorPos(p.x, p.y);
}

Size Win32Screen::PrimarySize() {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

Rect Win32Screen::PointerMonitor() {
    POINT p{};
    GetCursorPos(&p);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    // Falls back to the primary monitor, whose top left corner is the origin; other monitors can
    // have negative coordinates.
    if (!GetMonitorInfoW(MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST), &info)) {
        const Size primary = PrimarySize();
        return {0, 0, primary.width, primary.height};
    }
    const RECT& r = info.rcMonitor;
    return {r.left, r.top, r.right, r.bottom};
}

std::uint32_t Win32Screen::DpiAt(Point p) {
    return hookra::MonitorDpiAt({p.x, p.y});
}

}  // namespace quillo::win32
