#include "win32/dpi.h"

#include <commctrl.h>

#include <map>
#include <utility>

#include "hookra/monitor_dpi.h"

namespace quillo::win32 {

namespace {

// A function of user32.dll by name, nothing where this Windows lacks it.
template <typename Fn>
Fn User32(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                  : nullptr;
}

}  // namespace

UINT WindowDpi(HWND hwnd) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto get_dpi = User32<GetDpiForWindowFn>("GetDpiForWindow");
    if (get_dpi) {
        if (UINT dpi = get_dpi(hwnd)) return dpi;
    }
    return hookra::SessionDpi();
}

int MetricForDpi(int index, UINT dpi) {
    using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
    static const auto metric = User32<GetSystemMetricsForDpiFn>("GetSystemMetricsForDpi");
    if (metric) return metric(index, dpi);
    // Before Windows 10 1607 the metrics are those of the session's DPI.
    const int value = GetSystemMetrics(index);
    const UINT session = hookra::SessionDpi();
    return session == dpi ? value : MulDiv(value, static_cast<int>(dpi), static_cast<int>(session));
}

SIZE OuterSizeForClient(Size client, DWORD style, DWORD ex_style, UINT dpi) {
    using AdjustForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjust = User32<AdjustForDpiFn>("AdjustWindowRectExForDpi");
    RECT r{0, 0, client.width, client.height};
    if (!adjust || !adjust(&r, style, FALSE, ex_style, dpi)) {
        AdjustWindowRectEx(&r, style, FALSE, ex_style);
    }
    return {r.right - r.left, r.bottom - r.top};
}

HFONT CreateWindowFont(UINT dpi) {
    constexpr std::int32_t kDesignFontHeight = 11;
    return CreateFontW(-DesignToPixels(kDesignFontHeight, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                       FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Microsoft Sans Serif");
}

HICON LoadProgramIcon(HINSTANCE instance, int resource, bool small, UINT dpi) {
    const int cx = MetricForDpi(small ? SM_CXSMICON : SM_CXICON, dpi);
    const int cy = MetricForDpi(small ? SM_CYSMICON : SM_CYICON, dpi);
    // One icon per size, kept for the life of the process (a few sizes at most: one per scale
    // the window has met). LR_SHARED is not for sizes other than the system's.
    static std::map<std::pair<int, int>, HICON> loaded;
    HICON& icon = loaded[{resource, cx}];
    if (!icon) {
        icon = static_cast<HICON>(
            LoadImageW(instance, MAKEINTRESOURCEW(resource), IMAGE_ICON, cx, cy, 0));
    }
    return icon;
}

HICON LoadTrayIcon(HINSTANCE instance, int resource) {
    return LoadProgramIcon(instance, resource, true, hookra::MonitorDpiAt({0, 0}));
}

}  // namespace quillo::win32
