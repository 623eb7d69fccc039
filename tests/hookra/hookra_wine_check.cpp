// Drives Hookra.dll the way Quillo.exe does, with real injected input, and checks what the main
// window receives. Needs a desktop where low-level hooks see input (a Wine virtual desktop).
//
//   hookra_wine_check.exe [path\to\Hookra.dll]
//
// Prints one line per check and exits with 1 if any failed. When the DLL is the timing build
// (it exports HookraCallbackTimings) it also prints the hook callback's cost per event.
#include "windows_headers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "hook_protocol.h"

namespace {

using HookFn = BOOL (*)();
using TimingsFn = int (*)(long long*, int);
using PhasesFn = int (*)(long long*, long long*, long long*, int);

struct HookraDll {
    HookFn install = nullptr;
    HookFn uninstall = nullptr;
    HookFn uninstallKeyboard = nullptr;
    TimingsFn timings = nullptr;  // timing build only
    PhasesFn phases = nullptr;    // timing build only
};

// What the main window saw.
struct Observed {
    std::vector<std::pair<WPARAM, LPARAM>> reports;  // WM_HOOKEVENT
    std::vector<DWORD> reportTimes;                  // GetMessageTime of each report
    std::vector<UINT> clicks;                        // button messages the window itself got
};
Observed g_seen;

unsigned char* g_block = nullptr;
HWND g_window = nullptr;
int g_failures = 0;
std::uint32_t g_taken = 0;  // reports taken, counted in the block as the program does

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == hookproto::kHookEventMessage) {
        *reinterpret_cast<volatile std::uint32_t*>(g_block + hookproto::kReportsTakenOffset) =
            ++g_taken;
        g_seen.reports.emplace_back(wParam, lParam);
        g_seen.reportTimes.push_back(static_cast<DWORD>(GetMessageTime()));
        return 0;
    }
    switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            g_seen.clicks.push_back(msg);
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Pumps messages until `reports` reports have come (or `timeoutMs` passed), then a little longer
// so that an unexpected extra report is seen too.
void Settle(std::size_t reports, DWORD timeoutMs = 3000, DWORD quietMs = 200) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (g_seen.reports.size() < reports && GetTickCount64() < deadline) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        Pump();
    }
    const ULONGLONG quietEnd = GetTickCount64() + quietMs;
    while (GetTickCount64() < quietEnd) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        Pump();
    }
}

void Reset() {
    Pump();
    g_seen = Observed{};
}

// The program's side of the shared block: one store of each field's width.
void SetButtonCode(std::uint8_t code) {
    *reinterpret_cast<volatile std::uint8_t*>(g_block + hookproto::kButtonCodeOffset) = code;
}
void SetFullScreen(std::uint8_t on) {
    *reinterpret_cast<volatile std::uint8_t*>(g_block + hookproto::kFullScreenOffset) = on;
}

// ---- Input ------------------------------------------------------------------------------------

UINT Send(INPUT input) {
    return SendInput(1, &input, sizeof(INPUT));
}

void MoveTo(int x, int y) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    in.mi.dx = static_cast<LONG>((x * 65536LL + w / 2) / w);
    in.mi.dy = static_cast<LONG>((y * 65536LL + h / 2) / h);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    Send(in);
}

void Button(DWORD flag, ULONG_PTR extra = 0) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flag;
    in.mi.dwExtraInfo = extra;
    Send(in);
}

void Key(WORD vk, bool up, ULONG_PTR extra = 0) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    in.ki.dwExtraInfo = extra;
    Send(in);
}

void MiddleClick() {
    Button(MOUSEEVENTF_MIDDLEDOWN);
    Button(MOUSEEVENTF_MIDDLEUP);
}

void MiddleStroke(int x, int y) {
    MoveTo(x, y);
    Button(MOUSEEVENTF_MIDDLEDOWN);
    MoveTo(x + 50, y);
    MoveTo(x + 100, y);
    Button(MOUSEEVENTF_MIDDLEUP);
}

// ---- Checks -------------------------------------------------------------------------------

std::string Describe() {
    std::string s = "reports [";
    for (const auto& r : g_seen.reports) {
        char buf[48];
        std::snprintf(buf, sizeof buf, " %d/%08lx", static_cast<int>(r.first),
                      static_cast<unsigned long>(r.second & 0xFFFFFFFF));
        s += buf;
    }
    s += " ], window got [";
    for (UINT m : g_seen.clicks) s += " " + std::to_string(m);
    return s + " ]";
}

void Check(const char* name, bool ok, const std::string& detail = std::string()) {
    std::printf("%s %s%s%s\n", ok ? "ok  " : "FAIL", name, detail.empty() ? "" : ": ",
                detail.c_str());
    std::fflush(stdout);
    if (!ok) ++g_failures;
}

// The wParams seen, and no button message reached the window unless listed.
void Expect(const char* name, std::vector<WPARAM> wParams, std::vector<UINT> clicks = {}) {
    std::vector<WPARAM> got;
    for (const auto& r : g_seen.reports) got.push_back(r.first);
    Check(name, got == wParams && g_seen.clicks == clicks, Describe());
}

bool Bit31(LPARAM lParam) {
    return (static_cast<std::uint64_t>(lParam) & 0x80000000u) != 0;
}

// "p50 a us, p99 b us, max c us" of the tick counts (sorted in place).
std::string Percentiles(std::vector<long long>& ticks) {
    if (ticks.empty()) return "none";
    std::sort(ticks.begin(), ticks.end());
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    auto us = [&](double q) {
        const double at = q * static_cast<double>(ticks.size());
        const std::size_t i = std::min(ticks.size() - 1, static_cast<std::size_t>(at));
        return 1e6 * static_cast<double>(ticks[i]) / static_cast<double>(freq.QuadPart);
    };
    char text[96];
    std::snprintf(text, sizeof text, "p50 %.1f us, p99 %.1f us, max %.1f us", us(0.50), us(0.99),
                  us(1.0));
    return text;
}

void PrintTimings(const HookraDll& dll) {
    if (!dll.timings) return;
    std::vector<long long> ticks(8192);
    const int total = dll.timings(ticks.data(), static_cast<int>(ticks.size()));
    ticks.resize(static_cast<std::size_t>(std::min<int>(total, static_cast<int>(ticks.size()))));
    Check("callback timings recorded", !ticks.empty(), std::to_string(total) + " events");
    if (ticks.empty()) return;
    const std::size_t events = ticks.size();
    std::printf("callback cost over %zu events: %s\n", events, Percentiles(ticks).c_str());
    if (!dll.phases) return;

    std::vector<long long> decision(events), posting(events), rest(events);
    dll.phases(decision.data(), posting.data(), rest.data(), static_cast<int>(events));
    std::vector<long long> posted;
    for (long long t : posting) {
        if (t >= 0) posted.push_back(t);
    }
    std::printf("  decision (shared block, filter): %s\n", Percentiles(decision).c_str());
    std::printf("  PostMessageW, %zu callbacks that posted: %s\n", posted.size(),
                Percentiles(posted).c_str());
    std::printf("  the rest, CallNextHookEx:        %s\n", Percentiles(rest).c_str());
    // What reading the clock itself costs, for the scale of the figures above.
    std::vector<long long> clock(1000);
    for (long long& t : clock) {
        LARGE_INTEGER a, b;
        QueryPerformanceCounter(&a);
        QueryPerformanceCounter(&b);
        t = b.QuadPart - a.QuadPart;
    }
    std::printf("  one QueryPerformanceCounter:     %s\n", Percentiles(clock).c_str());
}

bool LoadHookra(const char* path, HookraDll* dll) {
    HMODULE module = LoadLibraryA(path);
    if (!module) return false;
    dll->install =
        reinterpret_cast<HookFn>(reinterpret_cast<void*>(GetProcAddress(module, "InstallHook")));
    dll->uninstall =
        reinterpret_cast<HookFn>(reinterpret_cast<void*>(GetProcAddress(module, "UnInstallHook")));
    dll->uninstallKeyboard = reinterpret_cast<HookFn>(
        reinterpret_cast<void*>(GetProcAddress(module, "UnInstallHookKB")));
    dll->timings = reinterpret_cast<TimingsFn>(
        reinterpret_cast<void*>(GetProcAddress(module, "HookraCallbackTimings")));
    dll->phases = reinterpret_cast<PhasesFn>(
        reinterpret_cast<void*>(GetProcAddress(module, "HookraCallbackPhases")));
    return dll->install && dll->uninstall && dll->uninstallKeyboard;
}

HWND CreateMainWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"HookraCheckWindow";
    RegisterClassW(&wc);
    // Covers the points where input is injected, so it is the window under the cursor.
    HWND hwnd =
        CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"Hookra check", WS_POPUP | WS_VISIBLE,
                        100, 100, 600, 500, nullptr, nullptr, wc.hInstance, nullptr);
    SetForegroundWindow(hwnd);
    UpdateWindow(hwnd);
    return hwnd;
}

void RunChecks(const HookraDll& dll) {
    // Before the program has created the block, installing does nothing.
    Check("InstallHook without shared block fails", !dll.install());

    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        hookproto::kSharedBlockSize, hookproto::kSharedBlockName);
    g_block = mapping ? static_cast<unsigned char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0))
                      : nullptr;
    g_window = CreateMainWindow();
    Check("shared block and window", g_block && g_window);
    if (!g_block || !g_window) return;
    *reinterpret_cast<volatile std::uint32_t*>(g_block + hookproto::kMainWindowOffset) =
        static_cast<std::uint32_t>(reinterpret_cast<UINT_PTR>(g_window));
    SetButtonCode(2);
    SetFullScreen(0);
    Settle(0, 0, 300);

    // Called twice at start-up.
    const BOOL first = dll.install();
    const BOOL second = dll.install();
    Check("InstallHook twice", first && second);

    Reset();
    MiddleStroke(300, 300);
    Settle(2);
    Expect("middle stroke: 519, 520, no replay, window sees nothing", {519, 520});

    Reset();
    MoveTo(300, 300);
    MiddleClick();
    Settle(3);
    Expect("middle click: 519, 520, 1126", {519, 520, 1126});
    const bool pointOk = !g_seen.reports.empty() &&
                         static_cast<short>(g_seen.reports[0].second & 0xFFFF) == 300 &&
                         static_cast<short>((g_seen.reports[0].second >> 16) & 0xFFFF) == 300;
    Check("report lParam carries the screen point", pointOk, Describe());

    // A long stroke that ends where it began is still a stroke (and feeds the timing figures).
    Reset();
    MoveTo(400, 350);
    Button(MOUSEEVENTF_MIDDLEDOWN);
    for (int i = 1; i <= 400; ++i) {
        const double a = 6.283185307179586 * i / 400;
        MoveTo(300 + static_cast<int>(100 * std::cos(a)),
               350 + static_cast<int>(100 * std::sin(a)));
    }
    Button(MOUSEEVENTF_MIDDLEUP);
    Settle(2);
    Expect("closed 400-move stroke: 519, 520, no replay", {519, 520});

    // The program's answer to 1126: ButtonCode 0, tagged press and release, ButtonCode back.
    Reset();
    SetButtonCode(0);
    mouse_event(MOUSEEVENTF_MIDDLEDOWN, 0, 0, 0, hookproto::kReplayTag);
    mouse_event(MOUSEEVENTF_MIDDLEUP, 0, 0, 0, hookproto::kReplayTag);
    SetButtonCode(2);
    Settle(0);
    Expect("replay reaches the window, unreported", {}, {WM_MBUTTONDOWN, WM_MBUTTONUP});

    // Tagged input passes even while ButtonCode is already back.
    Reset();
    Button(MOUSEEVENTF_MIDDLEDOWN, hookproto::kReplayTag);
    Button(MOUSEEVENTF_MIDDLEUP, hookproto::kReplayTag);
    Settle(0);
    Expect("tagged input passes with ButtonCode set", {}, {WM_MBUTTONDOWN, WM_MBUTTONUP});

    Reset();
    Button(MOUSEEVENTF_LEFTDOWN);
    Button(MOUSEEVENTF_LEFTUP);
    Settle(0);
    Expect("other button passes, unreported", {}, {WM_LBUTTONDOWN, WM_LBUTTONUP});

    Reset();
    SetFullScreen(1);
    MiddleClick();
    Key(VK_LSHIFT, false);
    Key(VK_LSHIFT, true);
    Settle(0);
    SetFullScreen(0);
    Expect("full screen: all passes, nothing reported", {}, {WM_MBUTTONDOWN, WM_MBUTTONUP});

    Reset();
    Key(VK_LSHIFT, false);
    Key(VK_LSHIFT, false);  // auto-repeat
    Key(VK_LSHIFT, true);
    Settle(2);
    Expect("Shift press, repeat, release: two reports", {16, 16});
    Check("Shift lParam bit 31 clear on press, set on release",
          g_seen.reports.size() == 2 && !Bit31(g_seen.reports[0].second) &&
              Bit31(g_seen.reports[1].second),
          Describe());

    // The script engine's keys carry its tag: a Shift among them is not the user's, and the
    // gesture button stays the program's meanwhile.
    Reset();
    Key(VK_SHIFT, false, hookproto::kScriptKeysTag);
    MiddleStroke(300, 300);
    Key(VK_SHIFT, true, hookproto::kScriptKeysTag);
    Settle(2);
    Expect("the script engine's Shift: unreported, the stroke still a gesture", {519, 520});

    // The UI thread blocks; the hooks must carry on and their reports wait in the queue.
    Reset();
    MoveTo(300, 300);
    Settle(0, 0, 100);
    double slowestSendMs = 0;
    std::thread injector([&slowestSendMs] {
        Sleep(100);  // the UI thread is asleep by now
        LARGE_INTEGER freq, t0, t1;
        QueryPerformanceFrequency(&freq);
        auto timed = [&](auto&& inject) {
            QueryPerformanceCounter(&t0);
            inject();
            QueryPerformanceCounter(&t1);
            const double ms = 1e3 * static_cast<double>(t1.QuadPart - t0.QuadPart) /
                              static_cast<double>(freq.QuadPart);
            slowestSendMs = std::max(slowestSendMs, ms);
        };
        timed([] { Button(MOUSEEVENTF_MIDDLEDOWN); });
        for (int i = 1; i <= 10; ++i) timed([i] { MoveTo(300 + 10 * i, 300); });
        timed([] { Button(MOUSEEVENTF_MIDDLEUP); });
    });
    const DWORD sleepStart = GetTickCount();
    Sleep(1500);
    const DWORD sleepEnd = GetTickCount();
    injector.join();
    Pump();  // no waiting: what the hooks posted during the sleep is already here
    bool postedDuringSleep = !g_seen.reportTimes.empty();
    for (DWORD t : g_seen.reportTimes) {
        postedDuringSleep = postedDuringSleep && t - sleepStart <= sleepEnd - sleepStart;
    }
    Expect("UI thread blocked 1.5 s: gesture reported", {519, 520});
    Check("reports posted while the UI thread slept", postedDuringSleep, Describe());
    char detail[64];
    std::snprintf(detail, sizeof detail, "slowest SendInput %.1f ms", slowestSendMs);
    Check("input not held up by the blocked UI thread", slowestSendMs < 500, detail);
    Reset();
    MiddleClick();
    Settle(3);
    Expect("hook still installed after the block", {519, 520, 1126});

    // A program that leaves a report untaken for a while is busy: a click made then is the
    // user's, and reaches the window at once instead of being replayed late. (The replay asked
    // for just above is never made here: first the library stops holding presses behind it.)
    Sleep(hookproto::kReplayStaleMs + hookproto::kBusyAfterMs + 100);
    Reset();
    MoveTo(300, 300);
    Settle(0, 0, 100);
    std::thread clicker([] {
        Sleep(50);
        MiddleStroke(300, 300);  // reported; the UI thread sleeps and does not take it
        Sleep(600);
        MiddleClick();  // the reports have waited over 250 ms by now
    });
    Sleep(1200);
    clicker.join();
    Settle(2);
    Expect("busy program: the click reaches the window", {519, 520},
           {WM_MBUTTONDOWN, WM_MBUTTONUP});

    // But not ahead of a click that waits for its replay: it queues behind it, as a gesture.
    Reset();
    MoveTo(300, 300);
    Settle(0, 0, 100);
    std::thread second_clicker([] {
        Sleep(50);
        MiddleClick();  // its replay is asked for; the UI thread sleeps and does not take it
        Sleep(600);
        MiddleClick();
    });
    Sleep(1200);
    second_clicker.join();
    Settle(6);
    Expect("busy program, a replay pending: the next click queues behind it",
           {519, 520, 1126, 519, 520, 1126});

    // UnInstallHook between a swallowed press and its release: the release stays swallowed.
    Reset();
    Button(MOUSEEVENTF_MIDDLEDOWN);
    Settle(1);
    Check("UnInstallHook during a gesture", dll.uninstall() != FALSE);
    Button(MOUSEEVENTF_MIDDLEUP);
    Settle(1, 500);
    Expect("its release is swallowed, unreported", {519});

    Reset();
    MiddleStroke(300, 300);
    Key(VK_RSHIFT, false);
    Key(VK_RSHIFT, true);
    Settle(2);
    Expect("after UnInstallHook: mouse passes unreported, Shift reported", {16, 16},
           {WM_MBUTTONDOWN, WM_MBUTTONUP});

    Check("UnInstallHookKB", dll.uninstallKeyboard() != FALSE);
    Reset();
    MoveTo(300, 300);
    MiddleClick();
    Key(VK_LSHIFT, false);
    Key(VK_LSHIFT, true);
    Settle(0);
    Expect("after UnInstallHookKB: nothing reported", {}, {WM_MBUTTONDOWN, WM_MBUTTONUP});

    // The hook thread ended; installing again starts a new one.
    Check("InstallHook again", dll.install() != FALSE);
    Reset();
    MiddleClick();
    Key(VK_LSHIFT, false);
    Key(VK_LSHIFT, true);
    Settle(5);
    Expect("reinstalled hooks report", {519, 520, 1126, 16, 16});
    Check("final UnInstallHook and UnInstallHookKB",
          dll.uninstall() != FALSE && dll.uninstallKeyboard() != FALSE);

    PrintTimings(dll);
    DestroyWindow(g_window);
    UnmapViewOfFile(g_block);
    CloseHandle(mapping);
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "Hookra.dll";
    std::printf("checking %s\n", path);
    HookraDll dll;
    if (!LoadHookra(path, &dll)) {
        std::printf("FAIL cannot load %s or its exports\n", path);
        return 1;
    }
    RunChecks(dll);
    std::printf("%s: %d check(s) failed\n", g_failures ? "FAILED" : "PASSED", g_failures);
    return g_failures ? 1 : 0;
}
