#include "win32/win32_system.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "hookra/hook_protocol.h"
#include "hookra/monitor_dpi.h"
#include "parser/parser_api.h"
#include "core/texts.h"
#include "platform/framework_error.h"
#include "quillo_version.h"
#include "win32/scoped_handle.h"
#include "win32/wide_text.h"

extern "C" {
BOOL InstallHook(void);
BOOL UnInstallHook(void);
BOOL UnInstallHookKB(void);
}

namespace quillo::win32 {

namespace {

constexpr wchar_t kApplicationTitle[] = L"Quillo";
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRunValue[] = L"Quillo";

std::wstring ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

Point Win32Cursor::Position() {
    POINT p{};
    GetCursorPos(&p);
    return {p.x, p.y};
}

void Win32Cursor::MoveTo(Point p) {
    SetCursorPos(p.x, p.y);
}

namespace {

// The next message other than a report of the hook library.
bool PeekOtherThanReports(MSG& msg) {
    constexpr UINT report = hookproto::kHookEventMessage;
    return PeekMessageW(&msg, nullptr, 0, report - 1, PM_REMOVE) ||
           PeekMessageW(&msg, nullptr, report + 1, 0xFFFFFFFFu, PM_REMOVE);
}

}  // namespace

void Win32MessagePump::Pump() {
    bool report_taken = held_;  // while held, none at all
    MSG msg;
    while (report_taken ? PeekOtherThanReports(msg)
                        : PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        if (msg.message == hookproto::kHookEventMessage) report_taken = true;
        if (msg.message == WM_QUIT) {
            // Leave it for the main loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (pre_translate_ && pre_translate_(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

bool Win32MessagePump::HoldReports(bool hold) {
    const bool previous = held_;
    held_ = hold;
    return previous;
}

void Win32MessagePump::PauseUntilReport(std::uint32_t ms) {
    if (held_) {
        ::Sleep(ms);
        return;
    }
    // A report left in the queue by the last pump (it takes one at a time) ends the pause at
    // once. PM_QS_POSTMESSAGE keeps the look from handling sent messages here.
    constexpr UINT report = hookproto::kHookEventMessage;
    MSG msg;
    if (PeekMessageW(&msg, nullptr, report, report, PM_NOREMOVE | PM_QS_POSTMESSAGE)) return;
    // Otherwise wait for a new posted message: the hook library posts its reports. Another
    // posted message ends the pause early too, which only brings the next pass forward.
    MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_POSTMESSAGE, 0);
}

Size Win32Screen::PrimarySize() {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

Rect Win32Screen::PointerMonitor() {
    POINT p{};
    GetCursorPos(&p);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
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

void Win32Dialogs::ShowError(const std::string& text) {
    MessageBoxW(owner_, Widen(text).c_str(), kApplicationTitle, MB_OK | MB_ICONERROR);
}

bool Win32Dialogs::Confirm(const std::string& caption, const std::string& question) {
    return MessageBoxW(owner_, Widen(question).c_str(), Widen(caption).c_str(),
                       MB_OKCANCEL | MB_ICONQUESTION) != IDCANCEL;
}

void Win32Dialogs::ShowScriptError(const std::string& text) {
    MessageBoxW(owner_, Widen(text).c_str(), nullptr, MB_OK | MB_ICONERROR);
}

void Win32Shell::Open(const std::string& file, const std::string& dir) {
    ShellExecuteW(nullptr, nullptr, Widen(file).c_str(), nullptr,
                  dir.empty() ? nullptr : Widen(dir).c_str(), SW_SHOWNORMAL);
}

bool Win32Shell::ParseScript(const std::string& command, int language_index) {
    // The engine takes the system's 8-bit code page. A statement with a character it cannot
    // hold would run as something else (keys or text the user never wrote): the command is
    // refused here, naming that statement, and nothing of it runs.
    if (std::optional<std::string> ansi = ToCodePageExactly(CP_ACP, Widen(command))) {
        // The engine words its messages in the program's language when it can be told so.
        static const auto set_language =
            reinterpret_cast<SetMessageLanguageFunction>(reinterpret_cast<void (*)()>(
                GetProcAddress(GetModuleHandleW(L"parser.dll"), "SetMessageLanguage")));
        if (set_language) set_language(language_index);
        return ::ParseScript(ansi->c_str()) != 0;
    }
    std::string statement = command;
    for (std::size_t start = 0; start <= command.size();) {
        std::size_t end = command.find(",,", start);
        if (end == std::string::npos) end = command.size();
        const std::string field = command.substr(start, end - start);
        if (!ToCodePageExactly(CP_ACP, Widen(field))) {
            statement = field;
            break;
        }
        start = end + 2;
    }
    const std::string text =
        "\"" + statement + "\" " + Text(TextId::ScriptNotInCodePage, language_index);
    MessageBoxW(nullptr, Widen(text).c_str(), kApplicationTitle,
                MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
    return true;  // reported here in full; the engine's "Parse error!" would mislead
}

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

namespace {

// The Run key opened (created when missing) for writing; holds no key when that fails.
ScopedRegKey OpenRunKeyForWriting() {
    ScopedRegKey key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        key.out(), nullptr) != ERROR_SUCCESS) {
        return ScopedRegKey();
    }
    return key;
}

}  // namespace

bool Win32Autostart::Exists() {
    ScopedRegKey key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, key.out()) != ERROR_SUCCESS) {
        return false;
    }
    return RegQueryValueExW(key.get(), kRunValue, nullptr, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS;
}

void Win32Autostart::Enable() {
    ScopedRegKey key = OpenRunKeyForWriting();
    if (!key.get()) return;
    // Quoted, so a path with spaces cannot start another program first.
    std::wstring data = L"\"" + ExecutablePath() + L"\"";
    LONG result =
        RegSetValueExW(key.get(), kRunValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    if (result != ERROR_SUCCESS) throw FrameworkError("Failed to set data for 'Quillo'");
}

void Win32Autostart::Disable() {
    ScopedRegKey key = OpenRunKeyForWriting();
    if (key.get()) RegDeleteValueW(key.get(), kRunValue);
}

Win32HookLibrary::Win32HookLibrary() {
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        static_cast<DWORD>(hookproto::kSharedBlockSize),
                                        hookproto::kSharedBlockName);
    if (mapping) {
        // Lives until the process ends, like the mapping itself.
        block_ = static_cast<volatile std::uint8_t*>(
            MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, hookproto::kSharedBlockSize));
    }
}

void Win32HookLibrary::InstallHook() {
    ::InstallHook();
}
void Win32HookLibrary::UnInstallHook() {
    ::UnInstallHook();
}
void Win32HookLibrary::UnInstallHookKB() {
    ::UnInstallHookKB();
}

void Win32HookLibrary::SetMainWindow(std::uint32_t window) {
    if (block_) {
        *reinterpret_cast<volatile std::uint32_t*>(block_ + hookproto::kMainWindowOffset) = window;
    }
}

void Win32HookLibrary::SetButtonCode(std::uint8_t code) {
    if (block_) block_[hookproto::kButtonCodeOffset] = code;
}

void Win32HookLibrary::SetFullScreen(std::uint8_t value) {
    if (block_) block_[hookproto::kFullScreenOffset] = value;
}

void Win32HookLibrary::ReportTaken() {
    ++reports_taken_;
    if (block_) {
        *reinterpret_cast<volatile std::uint32_t*>(block_ + hookproto::kReportsTakenOffset) =
            reports_taken_;
    }
}

std::string Win32Process::ExecutableDir() {
    std::wstring path = ExecutablePath();
    path.resize(path.find_last_of(L'\\') + 1);
    return Narrow(path);
}

void Win32Process::ChangeDirectory(const std::string& dir) {
    SetCurrentDirectoryW(Widen(dir).c_str());
}

std::int32_t Win32Process::SystemMajorVersion() {
    // GetVersionEx reports what the manifest admits to; the kernel's own call tells the truth.
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (HMODULE ntdll = GetModuleHandleW(L"ntdll.dll")) {
        auto fn = reinterpret_cast<RtlGetVersionFn>(
            reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
        if (fn && fn(&info) == 0) return static_cast<std::int32_t>(info.dwMajorVersion);
    }
    return 0;
}

}  // namespace quillo::win32
