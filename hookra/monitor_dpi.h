// The DPI of the monitor at a screen point, for Hookra.dll and Quillo.exe alike: the click
// distance of the library and the stroke step of the program are both measured with it, in
// the physical pixels that a per-monitor aware program and a low-level hook see.
#pragma once

#include <windows.h>

namespace hookra {

// The DPI of the session (the primary monitor's at log-on); 96 when it cannot be read.
inline UINT SessionDpi() {
    HDC dc = GetDC(nullptr);
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
    if (dc) ReleaseDC(nullptr, dc);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

// The effective DPI of the monitor nearest to `pt`. GetDpiForMonitor comes with Windows 8.1
// (shcore.dll) and is looked up by name; before it every monitor has the session's DPI.
inline UINT MonitorDpiAt(POINT pt) {
    using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const GetDpiForMonitorFn get_dpi = [] {
        HMODULE shcore = LoadLibraryW(L"shcore.dll");
        return shcore ? reinterpret_cast<GetDpiForMonitorFn>(
                            reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                      : nullptr;
    }();
    if (get_dpi) {
        constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
        UINT x = 0, y = 0;
        HMONITOR monitor = MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST);
        if (SUCCEEDED(get_dpi(monitor, kEffectiveDpi, &x, &y)) && y > 0) return y;
    }
    return SessionDpi();
}

}  // namespace hookra
