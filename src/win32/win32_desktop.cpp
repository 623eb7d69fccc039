#include "win32/win32_desktop.h"

#include <algorithm>

#include "hookra/hook_protocol.h"

namespace quillo::win32 {

WindowId Win32Desktop::Foreground() {
    return reinterpret_cast<WindowId>(GetForegroundWindow());
}

void Win32Desktop::SetForeground(WindowId window) {
    SetForegroundWindow(reinterpret_cast<HWND>(window));
}

WindowId Win32Desktop::DesktopWindow() {
    return reinterpret_cast<WindowId>(GetDesktopWindow());
}

WindowId Win32Desktop::ApplicationWindow() {
    return reinterpret_cast<WindowId>(application_window_);
}

namespace {

// Physical screen pixels for the calling thread while it lives. The program is not DPI-aware,
// so on a scaled monitor Windows would hand it other windows' and monitors' rectangles scaled
// (each rounded on its own way), while the hook library's points are physical pixels. Windows
// before 10 version 1607 has no per-thread switch; nothing changes there.
using SetDpiContext = HANDLE(WINAPI*)(HANDLE);

SetDpiContext SetThreadDpiContext() {
    static const SetDpiContext entry = reinterpret_cast<SetDpiContext>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetThreadDpiAwarenessContext")));
    return entry;
}

class PhysicalPixels {
public:
    PhysicalPixels() : set_(SetThreadDpiContext()) {
        if (!set_) return;
        // Per-monitor v2 (Windows 10 1703), else per-monitor; null when the context is refused.
        previous_ = set_(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)));
        if (!previous_) previous_ = set_(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3)));
    }
    ~PhysicalPixels() {
        if (previous_) set_(previous_);
    }
    PhysicalPixels(const PhysicalPixels&) = delete;
    PhysicalPixels& operator=(const PhysicalPixels&) = delete;

private:
    SetDpiContext set_;
    HANDLE previous_ = nullptr;
};

// A move of the cursor to `at`, in the absolute units of the whole virtual screen.
INPUT AbsoluteMove(POINT at) {
    const LONG left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const LONG top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const LONGLONG width = std::max(1, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    const LONGLONG height = std::max(1, GetSystemMetrics(SM_CYVIRTUALSCREEN));
    // Windows takes pixel = units * size / 65536, rounded down: round up here to land on `at`.
    auto units = [](LONGLONG offset, LONGLONG size) {
        const LONGLONG clamped = std::min(std::max(offset, 0LL), size - 1);
        return static_cast<LONG>((clamped * 65536 + size - 1) / size);
    };
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = units(at.x - left, width);
    input.mi.dy = units(at.y - top, height);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    input.mi.dwExtraInfo = hookproto::kReplayTag;
    return input;
}

}  // namespace

ForegroundInfo Win32Desktop::ForegroundDetails() {
    PhysicalPixels physical;
    HWND fg = GetForegroundWindow();
    ForegroundInfo info;
    if (!fg) return info;
    RECT r{};
    GetClientRect(fg, &r);
    // Both corners at once, so a right-to-left (mirrored) window still gives left < right.
    MapWindowPoints(fg, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    info.client = {r.left, r.top, r.right, r.bottom};
    info.topmost = (GetWindowLongW(fg, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    return info;
}

Rect Win32Desktop::ForegroundMonitor() {
    PhysicalPixels physical;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoW(MonitorFromWindow(GetForegroundWindow(), MONITOR_DEFAULTTONEAREST),
                         &monitor)) {
        return {};
    }
    const RECT& m = monitor.rcMonitor;
    return {m.left, m.top, m.right, m.bottom};
}

bool Win32Desktop::ShiftDown() {
    return (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
}

void Win32Desktop::SynthesiseClick(MouseButton button, Point at) {
    DWORD down = MOUSEEVENTF_LEFTDOWN, up = MOUSEEVENTF_LEFTUP;
    if (button == MouseButton::Middle) {
        down = MOUSEEVENTF_MIDDLEDOWN;
        up = MOUSEEVENTF_MIDDLEUP;
    } else if (button == MouseButton::Right) {
        down = MOUSEEVENTF_RIGHTDOWN;
        up = MOUSEEVENTF_RIGHTUP;
    }
    PhysicalPixels physical;  // the hook library's points are physical pixels
    POINT now{};
    const bool elsewhere = GetCursorPos(&now) && (now.x != at.x || now.y != at.y);
    // One batch: the user's own input cannot come between the moves and the click.
    INPUT inputs[4] = {};
    UINT count = 0;
    if (elsewhere) inputs[count++] = AbsoluteMove({at.x, at.y});
    for (DWORD flags : {down, up}) {
        INPUT& in = inputs[count++];
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = flags;
        in.mi.dwExtraInfo = hookproto::kReplayTag;
    }
    if (elsewhere) inputs[count++] = AbsoluteMove(now);
    SendInput(count, inputs, sizeof(INPUT));
}

}  // namespace quillo::win32
