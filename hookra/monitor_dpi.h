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

using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

// GetDpiForMonitor, which comes with Windows 8.1 (shcore.dll), looked up by name once; null
// before it. The first call loads the library: make it before a hook callback can (a load there
// may wait on the loader lock, and Windows drops a hook whose callback is late).
inline GetDpiForMonitorFn DpiForMonitorFunction() {
    static const GetDpiForMonitorFn get_dpi = [] {
        HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return shcore ? reinterpret_cast<GetDpiForMonitorFn>(
                            reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                      : nullptr;
    }();
    return get_dpi;
}

// The effective DPI of the monitor nearest to `pt`; before Windows 8.1 every monitor has the
// session's DPI.
inline UINT MonitorDpiAt(POINT pt) {
    if (const GetDpiForMonitorFn get_dpi = DpiForMonitorFunction()) {
        constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
        UINT x = 0, y = 0;
        HMONITOR monitor = MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST);
        if (SUCCEEDED(get_dpi(monitor, kEffectiveDpi, &x, &y)) && y > 0) return y;
    }
    return SessionDpi();
}

}  // namespace hookra
