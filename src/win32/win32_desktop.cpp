#include "win32/win32_desktop.h"

#include <dwmapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <set>

#include "hookra/hook_protocol.h"
#include "win32/scoped_handle.h"
#include "win32/wide_text.h"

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

bool Win32Desktop::ButtonHeld(MouseButton button) {
    int key = VK_MBUTTON;
    if (button != MouseButton::Middle) {
        const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
        const bool left = button == MouseButton::Left;
        key = left != swapped ? VK_LBUTTON : VK_RBUTTON;
    }
    return (GetAsyncKeyState(key) & 0x8000) != 0;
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

namespace {

// The desktop and the taskbars, which the tray never offers to exclude.
bool ShellWindow(HWND hwnd) {
    if (hwnd == GetShellWindow()) return true;
    wchar_t cls[32] = {};
    GetClassNameW(hwnd, cls, 32);
    for (const wchar_t* shell :
         {L"Shell_TrayWnd", L"Shell_SecondaryTrayWnd", L"Progman", L"WorkerW"}) {
        if (lstrcmpW(cls, shell) == 0) return true;
    }
    return false;
}

// A window on another virtual desktop, or a suspended store app's, is cloaked: it is not on the
// screen. Before Windows 8 the attribute is refused, and no window is cloaked.
bool Cloaked(HWND hwnd) {
    DWORD cloaked = 0;
    return SUCCEEDED(DwmGetWindowAttribute(hwnd, DWMWA_CLOAKED, &cloaked, sizeof cloaked)) &&
           cloaked != 0;
}

std::string NameOfPath(const std::string& path) {
    const std::size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

const ProgramImageInfo& Win32Desktop::ImageOf(DWORD pid) {
    auto found = images_.find(pid);
    if (found != images_.end()) return found->second;
    ProgramImageInfo info;
    // The limited right is granted for elevated processes too; protected ones may refuse it.
    ScopedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (process.get()) {
        std::wstring buffer(32768, L'\0');
        DWORD size = static_cast<DWORD>(buffer.size());
        if (QueryFullProcessImageNameW(process.get(), 0, buffer.data(), &size)) {
            buffer.resize(size);
            info.path = Narrow(buffer);
            info.name = NameOfPath(info.path);
        }
    }
    if (info.name.empty()) {
        // The process list still names the executable of a process that cannot be opened.
        ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
        if (snapshot.get()) {
            PROCESSENTRY32W entry{};
            entry.dwSize = sizeof entry;
            for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
                 more = Process32NextW(snapshot.get(), &entry)) {
                if (entry.th32ProcessID == pid) {
                    info.name = Narrow(entry.szExeFile);
                    break;
                }
            }
        }
    }
    return images_.emplace(pid, std::move(info)).first->second;
}

std::vector<TopWindow> Win32Desktop::TopLevelWindows() {
    std::vector<HWND> handles;
    // EnumWindows hands the top-level windows over from the top of the Z-order down, and sends
    // them no message.
    EnumWindows(
        [](HWND hwnd, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&handles));
    PhysicalPixels physical;
    const DWORD self = GetCurrentProcessId();
    std::vector<TopWindow> windows;
    std::set<DWORD> seen;
    for (HWND hwnd : handles) {
        if (!IsWindowVisible(hwnd) || Cloaked(hwnd)) continue;
        const LONG_PTR ex = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
        // Click-through: the pointer's presses go to the windows below.
        if ((ex & WS_EX_TRANSPARENT) && (ex & WS_EX_LAYERED)) continue;
        DWORD pid = 0;
        if (!GetWindowThreadProcessId(hwnd, &pid)) continue;
        RECT r{};
        if (!GetWindowRect(hwnd, &r)) continue;
        TopWindow w;
        w.id = reinterpret_cast<WindowId>(hwnd);
        w.pid = pid;
        w.bounds = {r.left, r.top, r.right, r.bottom};
        w.topmost = (ex & WS_EX_TOPMOST) != 0;
        w.minimised = IsIconic(hwnd) != FALSE;
        w.own = pid == self;
        w.shell = ShellWindow(hwnd);
        if (!w.own) {
            const ProgramImageInfo& image = ImageOf(pid);
            w.path = image.path;
            w.name = image.name;
        }
        seen.insert(pid);
        windows.push_back(std::move(w));
    }
    // A process that has no window left is asked again should its number come back.
    for (auto it = images_.begin(); it != images_.end();) {
        it = seen.count(it->first) ? std::next(it) : images_.erase(it);
    }
    return windows;
}

}  // namespace quillo::win32
