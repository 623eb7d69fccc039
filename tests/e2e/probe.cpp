// A small Windows program the end-to-end tests use to look at Quillo's windows from inside the
// Wine desktop (the X side sees only the desktop as a whole).
//
//   e2e_probe find <class>                      prints "visible left top right bottom title"
//   e2e_probe redraw <class>                    paints the window and its children afresh
//   e2e_probe wait <class> <ms> [visible|hidden] waits until the window is there in that state
//   e2e_probe gone <class> <ms>                 waits until no window of the class is left
//   e2e_probe count <class>                     prints how many top-level windows have the class
//   e2e_probe close <class>                     asks the window to close
//   e2e_probe hold <file> <ms>                  holds the file open without sharing it, as a
//                                               scanner would; prints "held" once it has it and
//                                               lets go after <ms> or once "<file>.stop" exists
//   e2e_probe child <class> <text>              prints "checked enabled visible" of the child
//                                               window with that text (a control)
//   e2e_probe click <class> <text>              clicks the button (or check box) with that text
//   e2e_probe postclick <class> <id>            posts a click to the window's button <id>:
//                                               returns at once, also when the click's handler
//                                               runs a loop of its own
//   e2e_probe text <class> <ctrl-class> <n>     prints the text of the n-th child of that class
//   e2e_probe target <x> <y> <w> <h> <file>     shows a window there that counts the middle
//                                               button's presses and releases it receives,
//                                               writing "presses releases" to the file; runs
//                                               until the file "<file>.stop" appears, and
//                                               minimises itself once "<file>.min" does
//   e2e_probe text <class> <id>                 prints the text of the window's child <id>
//                                               (texts are printed in UTF-8)
//   e2e_probe post <class> <msg> <wparam>      posts the message to the window
//   e2e_probe fault <name> <ms>                 sets a fault of the test build of Hookra.dll and
//                                               waits until the library has taken it
//   e2e_probe workarea                          prints the primary monitor's work area
//   e2e_probe rect <class> <id> [item]          prints "left top right bottom" on the screen of
//                                               the window's child <id>, or of line [item] of
//                                               that child list box
//   e2e_probe keycount <file>                   counts the presses of F23 and F24 that its
//                                               low-level hook sees, writing "f23 f24" to the
//                                               file; runs until the file "<file>.stop" appears
//   e2e_probe version <file>                    prints the file's version resource as Windows
//                                               reads it: "FileVersion|ProductVersion|
//                                               FileDescription|ProductName|x.y.z.w"
//   e2e_probe lines <class> <id>                prints how many lines the window's list box
//                                               child <id> holds
//   e2e_probe line <class> <id> <n>             prints line <n> of that list box
//   e2e_probe place <class> <x> <y>            moves the window's top left corner there
//   e2e_probe path <n>                          prints the count of moves on the pointer's path
//                                               in the shared block and the newest <n> of them,
//                                               "x y time" a line
//   e2e_probe suspend <exe|pid> <ms>            holds the window thread of the process (the
//                                               owner of its TForm1 window, else its first
//                                               thread) suspended for <ms>, as a busy machine
//                                               holds it up; prints "suspended" once it is
//   e2e_probe select <class> <id> <item>        selects line <item> of the window's combo box
//                                               child <id> and posts its change notification,
//                                               as a choice with the mouse does (the cursor
//                                               stays where it is)
//   e2e_probe minimize <class>                  sends the window the system's minimise command
//   e2e_probe idle                              a window of class QuilloIdle that does nothing
//                                               but pump messages, until it is closed: the
//                                               smallest Win32 program, for memory figures
//   e2e_probe state                             for a failing test's log: the foreground window,
//                                               every visible top-level window ("class
//                                               left top right bottom topmost title") and the
//                                               shared block's button code, full-screen flag,
//                                               count of reports taken, the system's last
//                                               input and the mouse hook's last event
//   e2e_probe memory <exe-name>                 prints "pid private working-set peak-working-set"
//                                               (bytes, GetProcessMemoryInfo) of that process
//   e2e_probe latency <n> <x> <y> <dx>          draws <n> middle-button strokes <dx> pixels to
//                                               the right from (x, y); after each it waits for
//                                               the F24 key that the bound script command
//                                               presses, and prints the time from the release to
//                                               that key, both as its own low-level hooks saw them
//   e2e_probe block <mode> <x> <y>              minimises TForm1 (a fade-out blocks its thread
//                                               for a second when fading is on) and, while that
//                                               thread is blocked, injects a middle-button
//                                               <mode>: click, clicks (a click, and 400 ms
//                                               later one 60 px to the right), stroke (press,
//                                               150 px right, release) or press (its stroke and
//                                               release follow once the thread is free). A window
//                                               of its own lies under the cursor and times the
//                                               delivery of each move; prints those delays and the
//                                               middle presses and releases that window received.
//   e2e_probe captions <class> <face> <height>  prints "client <w> <h> dpi <dpi>", then for
//                                               every visible child with a caption (buttons,
//                                               check boxes, radio buttons, labels, the
//                                               drop-down list) "<id> <need> <room> <text>":
//                                               the caption's width in the font <face> of
//                                               <height> pixels at 96 dpi scaled to the
//                                               window's DPI (a font handle means nothing in
//                                               another process), with a check box's box and
//                                               gap, and the room the control gives it
//
// Exit code 0 on success, 1 when the condition was not met, 2 on bad usage.
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "hookra/pointer_path.h"

namespace {

struct Count {
    const wchar_t* cls;
    int n;
};

BOOL CALLBACK PrintVisibleWindow(HWND hwnd, LPARAM) {
    if (!IsWindowVisible(hwnd)) return TRUE;
    wchar_t name[256] = {};
    wchar_t title[256] = {};
    GetClassNameW(hwnd, name, 256);
    GetWindowTextW(hwnd, title, 256);
    RECT r{};
    GetWindowRect(hwnd, &r);
    const bool topmost = (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    std::printf("  %ls %ld %ld %ld %ld %d %ls\n", name, r.left, r.top, r.right, r.bottom,
                topmost ? 1 : 0, title);
    return TRUE;
}

int PrintState() {
    wchar_t name[256] = L"-";
    RECT client{};
    bool visible = false, topmost = false;
    if (HWND front = GetForegroundWindow()) {
        GetClassNameW(front, name, 256);
        GetClientRect(front, &client);
        MapWindowPoints(front, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
        visible = IsWindowVisible(front) != FALSE;
        topmost = (GetWindowLongW(front, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    }
    std::printf("foreground %ls, visible %d, topmost %d, client %ld %ld %ld %ld\n", name,
                visible ? 1 : 0, topmost ? 1 : 0, client.left, client.top, client.right,
                client.bottom);
    EnumWindows(&PrintVisibleWindow, 0);
    std::fflush(stdout);
    if (HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, "QuilloGlobal")) {
        if (const auto* block = static_cast<const unsigned char*>(
                MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 64))) {
            LASTINPUTINFO last{};
            last.cbSize = sizeof(last);
            GetLastInputInfo(&last);
            std::printf("button %u full-screen %u taken %lu; input %lu, mouse seen %lu, now %lu\n",
                        block[hookproto::kButtonCodeOffset], block[hookproto::kFullScreenOffset],
                        static_cast<unsigned long>(*reinterpret_cast<const DWORD*>(
                            block + hookproto::kReportsTakenOffset)),
                        static_cast<unsigned long>(last.dwTime),
                        static_cast<unsigned long>(*reinterpret_cast<const DWORD*>(
                            block + hookproto::kMouseSeenOffset)),
                        static_cast<unsigned long>(GetTickCount()));
            UnmapViewOfFile(block);
        }
        CloseHandle(mapping);
    }
    return 0;
}

BOOL CALLBACK CountWindows(HWND hwnd, LPARAM lp) {
    auto* count = reinterpret_cast<Count*>(lp);
    wchar_t name[256];
    if (GetClassNameW(hwnd, name, 256) && lstrcmpW(name, count->cls) == 0) ++count->n;
    return TRUE;
}

struct Target {
    const wchar_t* file;
    int presses = 0;
    int releases = 0;
};
Target* g_target = nullptr;

void WriteCounts() {
    if (FILE* f = _wfopen(g_target->file, L"w")) {
        std::fprintf(f, "%d %d\n", g_target->presses, g_target->releases);
        std::fclose(f);
    }
}

LRESULT CALLBACK TargetProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_MBUTTONDOWN || msg == WM_NCMBUTTONDOWN) {
        ++g_target->presses;
        WriteCounts();
    } else if (msg == WM_MBUTTONUP || msg == WM_NCMBUTTONUP) {
        ++g_target->releases;
        WriteCounts();
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

int RunTarget(int x, int y, int w, int h, const wchar_t* file, bool topmost) {
    Target target{file};
    g_target = &target;
    WriteCounts();
    WNDCLASSW wc{};
    wc.lpfnWndProc = TargetProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"QuilloClickTarget";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(topmost ? WS_EX_TOPMOST : 0, wc.lpszClassName, L"Click target",
                                WS_POPUP | WS_BORDER | WS_VISIBLE, x, y, w, h, nullptr, nullptr,
                                wc.hInstance, nullptr);
    if (!hwnd) return 1;
    // The stop file is looked for at least every 50 ms, whatever arrives: a timer message is
    // made only while the queue is empty, and a loaded machine once kept the window past the
    // test's wait.
    std::wstring stop = std::wstring(file) + L".stop";
    const std::wstring minimise = std::wstring(file) + L".min";
    bool minimised = false;
    while (GetFileAttributesW(stop.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (!minimised && GetFileAttributesW(minimise.c_str()) != INVALID_FILE_ATTRIBUTES) {
            ShowWindow(hwnd, SW_MINIMIZE);
            minimised = true;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return 0;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    DestroyWindow(hwnd);
    return 0;
}

struct ChildSearch {
    const wchar_t* cls = nullptr;
    const wchar_t* text = nullptr;
    int index = 0;
    HWND found = nullptr;
};

BOOL CALLBACK FindChild(HWND hwnd, LPARAM lp) {
    auto* search = reinterpret_cast<ChildSearch*>(lp);
    wchar_t buffer[512] = {};
    if (search->text) {
        GetWindowTextW(hwnd, buffer, 512);
        if (lstrcmpW(buffer, search->text) != 0) return TRUE;
    } else {
        GetClassNameW(hwnd, buffer, 512);
        if (lstrcmpiW(buffer, search->cls) != 0 || search->index-- > 0) return TRUE;
    }
    search->found = hwnd;
    return FALSE;
}

// ---- Injected input and timing -------------------------------------------------------------

double Ms(LONGLONG ticks) {
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    return 1e3 * static_cast<double>(ticks) / static_cast<double>(freq.QuadPart);
}

LONGLONG Now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

void Send(INPUT input) {
    SendInput(1, &input, sizeof(INPUT));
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

void Middle(bool down) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
    Send(in);
}

void PumpAll() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// "p50 a ms, p90 b ms, max c ms" of the values (sorted in place).
std::string Summary(std::vector<double>& values) {
    if (values.empty()) return "no values";
    std::sort(values.begin(), values.end());
    auto at = [&](double q) {
        return values[std::min(values.size() - 1,
                               static_cast<std::size_t>(q * static_cast<double>(values.size())))];
    };
    char text[96];
    std::snprintf(text, sizeof text, "p50 %.2f ms, p90 %.2f ms, max %.2f ms", at(0.5), at(0.9),
                  values.back());
    return text;
}

// ---- latency ----------------------------------------------------------------------------------

// Written by the hook thread, read by the main thread.
std::atomic<LONGLONG> g_releaseSeen{0};
std::atomic<LONGLONG> g_keySeen{0};
std::atomic<int> g_keys{0};

LRESULT CALLBACK LatencyMouseHook(int code, WPARAM wp, LPARAM lp) {
    if (code == HC_ACTION && wp == WM_MBUTTONUP) g_releaseSeen.store(Now());
    return CallNextHookEx(nullptr, code, wp, lp);
}

LRESULT CALLBACK LatencyKeyboardHook(int code, WPARAM wp, LPARAM lp) {
    const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lp);
    if (code == HC_ACTION && (wp == WM_KEYDOWN || wp == WM_SYSKEYDOWN) && info->vkCode == VK_F24) {
        g_keySeen.store(Now());
        g_keys.fetch_add(1);
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

DWORD WINAPI LatencyHookThread(void* ready) {
    HMODULE self = GetModuleHandleW(nullptr);
    HHOOK mouse = SetWindowsHookExW(WH_MOUSE_LL, LatencyMouseHook, self, 0);
    HHOOK keyboard = SetWindowsHookExW(WH_KEYBOARD_LL, LatencyKeyboardHook, self, 0);
    MSG msg;
    PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    SetEvent(static_cast<HANDLE>(ready));
    if (!mouse || !keyboard) return 1;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    UnhookWindowsHookEx(mouse);
    UnhookWindowsHookEx(keyboard);
    return 0;
}

int RunLatency(int count, int x, int y, int dx) {
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD thread_id = 0;
    HANDLE thread = CreateThread(nullptr, 0, LatencyHookThread, ready, 0, &thread_id);
    if (!thread || WaitForSingleObject(ready, 5000) != WAIT_OBJECT_0) return 1;
    std::vector<double> from_release, from_injection;
    int lost = 0;
    const int steps = dx / 25 + 1;
    for (int i = 0; i < count; ++i) {
        const int before = g_keys.load();
        g_releaseSeen.store(0);
        MoveTo(x, y);
        Sleep(60);
        Middle(true);
        Sleep(60);
        for (int s = 1; s <= steps; ++s) {
            MoveTo(x + dx * s / steps, y);
            Sleep(30);
        }
        Sleep(60);
        const LONGLONG injected = Now();
        Middle(false);
        const DWORD start = GetTickCount();
        while (g_keys.load() == before && GetTickCount() - start < 5000) Sleep(1);
        if (g_keys.load() == before) {
            ++lost;
            // What the main window's start button says: "Waiting..." while a recognition runs.
            wchar_t caption[64] = L"?";
            if (HWND form = FindWindowW(L"TForm1", nullptr)) {
                GetDlgItemTextW(form, 101, caption, 64);
            }
            std::printf("gesture %d lost: release %sseen by the hooks, start button \"%ls\"\n",
                        i + 1, g_releaseSeen.load() ? "" : "not ", caption);
            continue;
        }
        const LONGLONG key = g_keySeen.load();
        from_injection.push_back(Ms(key - injected));
        if (const LONGLONG release = g_releaseSeen.load()) {
            from_release.push_back(Ms(key - release));
        }
        Sleep(100);  // the key's release passes too
    }
    PostThreadMessageW(thread_id, WM_QUIT, 0, 0);
    WaitForSingleObject(thread, 5000);
    std::printf("gestures %d, launched %d, lost %d\n", count, count - lost, lost);
    std::printf("release seen by the hooks -> the command's key: %s\n",
                Summary(from_release).c_str());
    std::printf("release injected -> the command's key:        %s\n",
                Summary(from_injection).c_str());
    return lost == 0 ? 0 : 1;
}

// ---- keycount ----------------------------------------------------------------------------------

std::atomic<int> g_f23{0};

LRESULT CALLBACK CountingKeyboardHook(int code, WPARAM wp, LPARAM lp) {
    const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lp);
    if (code == HC_ACTION && (wp == WM_KEYDOWN || wp == WM_SYSKEYDOWN)) {
        if (info->vkCode == VK_F23) g_f23.fetch_add(1);
        if (info->vkCode == VK_F24) g_keys.fetch_add(1);
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

int RunKeyCount(const wchar_t* file) {
    HHOOK hook =
        SetWindowsHookExW(WH_KEYBOARD_LL, CountingKeyboardHook, GetModuleHandleW(nullptr), 0);
    if (!hook) return 1;
    const std::wstring stop = std::wstring(file) + L".stop";
    int written[2] = {-1, -1};
    while (GetFileAttributesW(stop.c_str()) == INVALID_FILE_ATTRIBUTES) {
        // The hook is called while this thread waits for messages.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        PumpAll();
        const int now[2] = {g_f23.load(), g_keys.load()};
        if (now[0] == written[0] && now[1] == written[1]) continue;
        // Written whole under another name, then renamed: a reader never sees half a line.
        const std::wstring part = std::wstring(file) + L".part";
        if (FILE* f = _wfopen(part.c_str(), L"wb")) {
            std::fprintf(f, "%d %d\n", now[0], now[1]);
            std::fclose(f);
            if (MoveFileExW(part.c_str(), file, MOVEFILE_REPLACE_EXISTING)) {
                written[0] = now[0];
                written[1] = now[1];
            }
        }
    }
    UnhookWindowsHookEx(hook);
    return 0;
}

// ---- block ------------------------------------------------------------------------------------

struct LagWindow {
    int presses = 0;
    int releases = 0;
    POINT lastMove{-1, -1};  // screen point of the last WM_MOUSEMOVE received
    std::string middle;      // "D x,y " for each middle press, "U x,y " for each release
};
LagWindow g_lag;

LRESULT CALLBACK LagProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_MOUSEMOVE) {
        POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        ClientToScreen(hwnd, &p);
        g_lag.lastMove = p;
    } else if (msg == WM_MBUTTONDOWN || msg == WM_MBUTTONUP) {
        POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        ClientToScreen(hwnd, &p);
        const bool down = msg == WM_MBUTTONDOWN;
        ++(down ? g_lag.presses : g_lag.releases);
        g_lag.middle += (down ? "D" : "U") + std::to_string(p.x) + "," + std::to_string(p.y) + " ";
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void PumpFor(DWORD ms) {
    const DWORD start = GetTickCount();
    do {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        PumpAll();
    } while (GetTickCount() - start < ms);
}

// True while the window's thread does not answer within 50 ms.
bool Blocked(HWND hwnd) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 50, &result) == 0;
}

// True when the main window's Button1 reads "Waiting...": a recognition runs.
bool Waiting(HWND form) {
    HWND button = GetDlgItem(form, 101);
    wchar_t text[32] = {};
    DWORD_PTR result = 0;
    return button &&
           SendMessageTimeoutW(button, WM_GETTEXT, 32, reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                               50, &result) != 0 &&
           std::wcscmp(text, L"Waiting...") == 0;
}

struct InputTimes {
    std::vector<double> sendMs;      // each SendInput call
    std::vector<double> deliveryMs;  // injection of a move until the window under it has it
};

void TimedMove(int x, int y, InputTimes* times) {
    const LONGLONG start = Now();
    MoveTo(x, y);
    times->sendMs.push_back(Ms(Now() - start));
    const DWORD begun = GetTickCount();
    while ((g_lag.lastMove.x != x || g_lag.lastMove.y != y) && GetTickCount() - begun < 3000) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        PumpAll();
    }
    if (g_lag.lastMove.x == x && g_lag.lastMove.y == y) {
        times->deliveryMs.push_back(Ms(Now() - start));
    }
}

void TimedMiddle(bool down, InputTimes* times) {
    const LONGLONG start = Now();
    Middle(down);
    times->sendMs.push_back(Ms(Now() - start));
}

// Ten moves of a few pixels around (x, y), ending there.
void Wiggle(int x, int y, InputTimes* times) {
    for (int k = 1; k <= 9; ++k) TimedMove(x + k % 3 + 1, y + k % 2, times);
    TimedMove(x, y, times);
}

void Stroke(int x, int y, InputTimes* times) {
    for (int s = 1; s <= 6; ++s) {
        TimedMove(x + 25 * s, y, times);
        PumpFor(30);
    }
}

int RunBlock(const std::wstring& mode, int x, int y) {
    HWND form = FindWindowW(L"TForm1", nullptr);
    if (!form || (mode != L"click" && mode != L"clicks" && mode != L"stroke" && mode != L"press")) {
        return 2;
    }
    WNDCLASSW wc{};
    wc.lpfnWndProc = LagProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"QuilloLagWindow";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, wc.lpszClassName, L"Lag",
                                  WS_POPUP | WS_BORDER, x - 100, y - 100, 400, 250, nullptr,
                                  nullptr, wc.hInstance, nullptr);
    if (!window) return 1;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    PumpFor(300);

    InputTimes before;  // the same moves with the thread free, for comparison
    Wiggle(x, y, &before);
    PumpFor(100);

    PostMessageW(form, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    const DWORD posted = GetTickCount();
    while (!Blocked(form)) {
        if (GetTickCount() - posted > 3000) {
            std::printf("the main window's thread never blocked\n");
            return 1;
        }
        PumpFor(5);
    }
    const LONGLONG blockSeen = Now();

    InputTimes during;
    Wiggle(x, y, &during);
    if (mode == L"click" || mode == L"clicks") {
        TimedMiddle(true, &during);
        TimedMiddle(false, &during);
        if (mode == L"clicks") {
            // The second click comes once the library counts the thread busy.
            PumpFor(400);
            TimedMove(x + 60, y, &during);
            TimedMiddle(true, &during);
            TimedMiddle(false, &during);
        }
    } else {
        TimedMiddle(true, &during);
        if (mode == L"stroke") {
            Stroke(x, y, &during);
            TimedMiddle(false, &during);
        }
    }
    const double injectedMs = Ms(Now() - blockSeen);
    const bool stillBlocked = Blocked(form);

    InputTimes after;
    const DWORD waitStart = GetTickCount();
    while (Blocked(form) && GetTickCount() - waitStart < 5000) PumpFor(5);
    if (mode == L"press") {
        // The press report starts the recognition once the thread is free: its button reads
        // "Waiting..." then. (A stroke drawn before that is one drawn during the block.)
        const DWORD freed = GetTickCount();
        while (!Waiting(form) && GetTickCount() - freed < 5000) PumpFor(5);
        std::printf("recognition running %lu ms after the block: %s\n", GetTickCount() - freed,
                    Waiting(form) ? "yes" : "no");
        Stroke(x, y, &after);
        PumpFor(60);
        const bool runningAtRelease = Waiting(form);
        TimedMiddle(false, &after);
        std::printf("recognition running at the release: %s\n", runningAtRelease ? "yes" : "no");
    }
    PumpFor(1500);
    DestroyWindow(window);

    std::printf("injected %.0f ms into the block, the thread still blocked after it: %s\n",
                injectedMs, stillBlocked ? "yes" : "no");
    std::printf("move delivery while blocked: %s (%zu moves)\n", Summary(during.deliveryMs).c_str(),
                during.deliveryMs.size());
    std::printf("move delivery when free:     %s (%zu moves)\n", Summary(before.deliveryMs).c_str(),
                before.deliveryMs.size());
    std::printf("SendInput while blocked:     %s\n", Summary(during.sendMs).c_str());
    std::printf("window got %d middle presses, %d releases\n", g_lag.presses, g_lag.releases);
    std::printf("middle events: %s\n", g_lag.middle.c_str());
    return stillBlocked && !during.deliveryMs.empty() ? 0 : 1;
}

// ---- idle, memory -------------------------------------------------------------------------------

LRESULT CALLBACK IdleProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(hwnd, msg, wp, lp);
}

int RunIdle() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = IdleProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"QuilloIdle";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"Idle", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                                100, 300, 200, nullptr, nullptr, wc.hInstance, nullptr);
    if (!hwnd) return 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

// The process running <exe>, or the process of that number; 0 for none.
DWORD FindProcess(const wchar_t* exe_or_pid) {
    wchar_t* end = nullptr;
    const unsigned long number = std::wcstoul(exe_or_pid, &end, 10);
    if (end && *end == L'\0' && number != 0) return static_cast<DWORD>(number);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    DWORD pid = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !pid;
         more = Process32NextW(snapshot, &entry)) {
        if (lstrcmpiW(entry.szExeFile, exe_or_pid) == 0 &&
            entry.th32ProcessID != GetCurrentProcessId()) {
            pid = entry.th32ProcessID;
        }
    }
    CloseHandle(snapshot);
    return pid;
}

// The thread of the process's main window (TForm1); without one, the first of its threads.
DWORD WindowThread(DWORD pid) {
    if (HWND form = FindWindowW(L"TForm1", nullptr)) {
        DWORD owner = 0;
        const DWORD thread = GetWindowThreadProcessId(form, &owner);
        if (owner == pid) return thread;
    }
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    DWORD thread = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more && !thread;
         more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == pid) thread = entry.th32ThreadID;
    }
    CloseHandle(snapshot);
    return thread;
}

int RunSuspend(const wchar_t* exe_or_pid, DWORD ms) {
    const DWORD pid = FindProcess(exe_or_pid);
    const DWORD id = pid ? WindowThread(pid) : 0;
    HANDLE thread = id ? OpenThread(THREAD_SUSPEND_RESUME, FALSE, id) : nullptr;
    if (!thread) {
        std::printf("no thread to suspend\n");
        return 1;
    }
    if (SuspendThread(thread) == static_cast<DWORD>(-1)) {
        CloseHandle(thread);
        std::printf("the thread was not suspended\n");
        return 1;
    }
    std::printf("suspended\n");
    std::fflush(stdout);
    Sleep(ms);
    ResumeThread(thread);
    CloseHandle(thread);
    std::printf("resumed\n");
    return 0;
}

int PrintPath(int n) {
    HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, hookproto::kSharedBlockName);
    if (!mapping) return 1;
    auto* block = static_cast<unsigned char*>(
        MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, hookproto::kSharedBlockSize));
    if (!block) {
        CloseHandle(mapping);
        return 1;
    }
    std::uint32_t next = hookproto::PathHead(block);
    std::printf("%lu\n", static_cast<unsigned long>(next));
    next -= static_cast<std::uint32_t>(n);
    std::vector<hookproto::PathEntry> entries(static_cast<std::size_t>(n));
    const std::size_t got = hookproto::ReadPath(block, &next, entries.data(), entries.size());
    for (std::size_t i = 0; i < got; ++i) {
        std::printf("%ld %ld %lu\n", static_cast<long>(entries[i].x),
                    static_cast<long>(entries[i].y), static_cast<unsigned long>(entries[i].time));
    }
    UnmapViewOfFile(block);
    CloseHandle(mapping);
    return 0;
}

int PrintMemory(const wchar_t* exe) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 1;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    DWORD pid = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !pid;
         more = Process32NextW(snapshot, &entry)) {
        if (lstrcmpiW(entry.szExeFile, exe) == 0 && entry.th32ProcessID != GetCurrentProcessId()) {
            pid = entry.th32ProcessID;
        }
    }
    CloseHandle(snapshot);
    if (!pid) return 1;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return 1;
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof(counters);
    const BOOL ok = GetProcessMemoryInfo(
        process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters));
    CloseHandle(process);
    if (!ok) return 1;
    std::printf("%lu %llu %llu %llu\n", pid, static_cast<unsigned long long>(counters.PrivateUsage),
                static_cast<unsigned long long>(counters.WorkingSetSize),
                static_cast<unsigned long long>(counters.PeakWorkingSetSize));
    return 0;
}

// The version resource of a file, as Explorer's properties show it.
int PrintVersion(const wchar_t* file) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(file, &ignored);
    if (size == 0) return 1;
    std::vector<unsigned char> data(size);
    if (!GetFileVersionInfoW(file, 0, size, data.data())) return 1;
    std::wstring line;
    for (const wchar_t* key :
         {L"FileVersion", L"ProductVersion", L"FileDescription", L"ProductName"}) {
        void* value = nullptr;
        UINT length = 0;
        std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + key;
        if (!VerQueryValueW(data.data(), path.c_str(), &value, &length) || length == 0) return 1;
        line += static_cast<const wchar_t*>(value);
        line += L'|';
    }
    void* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\", &fixed, &length) || length < sizeof(VS_FIXEDFILEINFO)) {
        return 1;
    }
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    std::printf("%ls%lu.%lu.%lu.%lu\n", line.c_str(), info->dwFileVersionMS >> 16,
                info->dwFileVersionMS & 0xffff, info->dwFileVersionLS >> 16,
                info->dwFileVersionLS & 0xffff);
    return 0;
}

// Prints the text and a line end in UTF-8, whatever the code page: a control's Russian
// caption reaches the test script as it stands.
void PrintLine(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(n > 0 ? n : 1), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), n, nullptr, nullptr);
    bytes.back() = '\n';
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

struct CaptionScan {
    HWND parent;
    int dpi;
    HFONT font;
};

int AtDpi(int pixels96, int dpi) {
    return MulDiv(pixels96, dpi, 96);
}

// The nearest left edge of another visible control to the right of `r`, on rows it shares.
LONG NextLeftEdge(HWND parent, HWND self, const RECT& r) {
    RECT client{};
    GetClientRect(parent, &client);
    LONG edge = client.right;
    for (HWND other = GetWindow(parent, GW_CHILD); other; other = GetWindow(other, GW_HWNDNEXT)) {
        if (other == self || !IsWindowVisible(other)) continue;
        RECT o{};
        GetWindowRect(other, &o);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&o), 2);
        wchar_t cls[32] = {};
        GetClassNameW(other, cls, 32);
        const bool group_box = std::wstring(cls) == L"Button" &&
                               (GetWindowLongW(other, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
        if (group_box) continue;  // a frame around controls, not a neighbour
        if (o.bottom <= r.top || o.top >= r.bottom || o.left < r.left) continue;
        edge = std::min(edge, o.left);
    }
    return edge;
}

BOOL CALLBACK PrintCaption(HWND child, LPARAM param) {
    const auto* scan = reinterpret_cast<const CaptionScan*>(param);
    if (GetParent(child) != scan->parent || !IsWindowVisible(child)) return TRUE;
    wchar_t text[256] = {};
    GetWindowTextW(child, text, 256);
    if (text[0] == L'\0') return TRUE;
    wchar_t cls[32] = {};
    GetClassNameW(child, cls, 32);
    const std::wstring kind = cls;
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, scan->parent, reinterpret_cast<POINT*>(&r), 2);
    const int width = static_cast<int>(r.right - r.left);

    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, scan->font);
    RECT measure{0, 0, 0, 0};
    DrawTextW(dc, text, -1, &measure, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    int need = static_cast<int>(measure.right);
    int room = width;
    if (kind == L"Button") {
        const LONG type = style & BS_TYPEMASK;
        const bool box = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                         type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE;
        if (type == BS_GROUPBOX) return TRUE;
        if (box) {
            need += AtDpi(13 + 4, scan->dpi);  // the box and the gap before the text
        } else {
            room -= AtDpi(2 * 3, scan->dpi);  // a push button's edges
        }
    } else if (kind == L"Static") {
        // A label is as wide as its text; what must not happen is that it runs under the
        // control to its right.
        room = std::min(width, static_cast<int>(NextLeftEdge(scan->parent, child, r) - r.left));
    } else if (kind == L"ComboBox") {
        if ((style & 0x3) != CBS_DROPDOWNLIST) return TRUE;  // an edit field scrolls
        room -= GetSystemMetrics(SM_CXVSCROLL) + AtDpi(2 * 3, scan->dpi);
    } else {
        return TRUE;
    }
    std::printf("%d %d %d ", GetDlgCtrlID(child), need, room);
    std::fflush(stdout);
    PrintLine(text);
    return TRUE;
}

int PrintCaptions(const wchar_t* cls, const wchar_t* face, int height96) {
    // Measured in the window's own pixels, not in the scaled ones of a program unaware of DPI.
    SetProcessDPIAware();
    HWND hwnd = FindWindowW(cls, nullptr);
    if (!hwnd) return 1;
    RECT client{};
    GetClientRect(hwnd, &client);
    HDC dc = GetDC(hwnd);
    CaptionScan scan{hwnd, GetDeviceCaps(dc, LOGPIXELSY), nullptr};
    ReleaseDC(hwnd, dc);
    scan.font = CreateFontW(-AtDpi(height96, scan.dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
    std::printf("client %ld %ld dpi %d\n", client.right, client.bottom, scan.dpi);
    std::fflush(stdout);
    EnumChildWindows(hwnd, &PrintCaption, reinterpret_cast<LPARAM>(&scan));
    DeleteObject(scan.font);
    return 0;
}

bool StateMatches(HWND hwnd, const std::wstring& state) {
    if (!hwnd) return false;
    if (state == L"visible") return IsWindowVisible(hwnd) != FALSE;
    if (state == L"hidden") return IsWindowVisible(hwnd) == FALSE;
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && std::wstring(argv[1]) == L"idle") return RunIdle();
    if (argc == 2 && std::wstring(argv[1]) == L"foreground") {
        // The class of the foreground window, "-" for none.
        wchar_t cls[256] = L"-";
        if (HWND front = GetForegroundWindow()) GetClassNameW(front, cls, 256);
        std::printf("%ls\n", cls);
        return 0;
    }
    if (argc == 2 && std::wstring(argv[1]) == L"state") return PrintState();
    if (argc == 2 && std::wstring(argv[1]) == L"workarea") {
        // The primary monitor's work area: the screen without the taskbar.
        RECT r{};
        if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) return 1;
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
        return 0;
    }
    if (argc == 2 && std::wstring(argv[1]) == L"lastinput") {
        // The system's last input and the tick count now.
        LASTINPUTINFO last{};
        last.cbSize = sizeof(last);
        if (!GetLastInputInfo(&last)) return 1;
        // And when the hooks last saw an event, as the library wrote it into the shared block.
        unsigned long mouse = 0, keyboard = 0;
        if (HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, "QuilloGlobal")) {
            if (const auto* block = static_cast<const unsigned char*>(
                    MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 64))) {
                mouse = *reinterpret_cast<const DWORD*>(block + 20);
                keyboard = *reinterpret_cast<const DWORD*>(block + 24);
                UnmapViewOfFile(block);
            }
            CloseHandle(mapping);
        }
        std::printf("%lu %lu %lu %lu\n", static_cast<unsigned long>(last.dwTime),
                    static_cast<unsigned long>(GetTickCount()), mouse, keyboard);
        return 0;
    }
    if (argc < 3) return 2;
    std::wstring command = argv[1];
    if (command == L"memory") return PrintMemory(argv[2]);
    if (command == L"keycount") return RunKeyCount(argv[2]);
    if (command == L"version") return PrintVersion(argv[2]);
    if (command == L"path") return PrintPath(_wtoi(argv[2]));
    if (command == L"suspend" && argc >= 4) {
        return RunSuspend(argv[2], static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)));
    }
    if (command == L"latency" && argc >= 6) {
        return RunLatency(_wtoi(argv[2]), _wtoi(argv[3]), _wtoi(argv[4]), _wtoi(argv[5]));
    }
    if (command == L"block" && argc >= 5) return RunBlock(argv[2], _wtoi(argv[3]), _wtoi(argv[4]));
    if (command == L"target" && argc >= 7) {
        // "normal" after the file: a window in the Z-order like any other, not on top.
        const bool topmost = !(argc >= 8 && std::wstring(argv[7]) == L"normal");
        return RunTarget(_wtoi(argv[2]), _wtoi(argv[3]), _wtoi(argv[4]), _wtoi(argv[5]), argv[6],
                         topmost);
    }
    const wchar_t* cls = argv[2];
    if (command == L"captions" && argc >= 5) return PrintCaptions(cls, argv[3], _wtoi(argv[4]));
    if (command == L"place" && argc >= 5) {
        HWND hwnd = FindWindowW(cls, nullptr);
        return hwnd && SetWindowPos(hwnd, nullptr, _wtoi(argv[3]), _wtoi(argv[4]), 0, 0,
                                    SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)
                   ? 0
                   : 1;
    }
    if (command == L"redraw") {
        // Everything of the window painted afresh, now: what a change left on the screen can be
        // compared with a whole repaint.
        HWND hwnd = FindWindowW(cls, nullptr);
        return hwnd && RedrawWindow(hwnd, nullptr, nullptr,
                                    RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW |
                                        RDW_FRAME)
                   ? 0
                   : 1;
    }
    if (command == L"find") {
        HWND hwnd = FindWindowW(cls, nullptr);
        if (!hwnd) return 1;
        RECT r{};
        GetWindowRect(hwnd, &r);
        wchar_t title[512] = {};
        GetWindowTextW(hwnd, title, 512);
        std::printf("%d %ld %ld %ld %ld %ls\n", IsWindowVisible(hwnd) ? 1 : 0, r.left, r.top,
                    r.right, r.bottom, title);
        return 0;
    }
    if (command == L"exstyle") {
        HWND hwnd = FindWindowW(cls, nullptr);
        if (!hwnd) return 1;
        std::printf("%08lx\n", static_cast<unsigned long>(GetWindowLongW(hwnd, GWL_EXSTYLE)));
        return 0;
    }
    if (command == L"wait" && argc >= 4) {
        DWORD timeout = static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10));
        std::wstring state = argc >= 5 ? argv[4] : L"exists";
        DWORD start = GetTickCount();
        while (!StateMatches(FindWindowW(cls, nullptr), state)) {
            if (GetTickCount() - start > timeout) return 1;
            Sleep(20);
        }
        return 0;
    }
    if (command == L"gone" && argc >= 4) {
        DWORD timeout = static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10));
        DWORD start = GetTickCount();
        while (FindWindowW(cls, nullptr)) {
            if (GetTickCount() - start > timeout) return 1;
            Sleep(20);
        }
        return 0;
    }
    if (command == L"count") {
        Count count{cls, 0};
        EnumWindows(&CountWindows, reinterpret_cast<LPARAM>(&count));
        std::printf("%d\n", count.n);
        return 0;
    }
    if (command == L"child" && argc >= 4) {
        HWND parent = FindWindowW(cls, nullptr);
        ChildSearch search;
        search.text = argv[3];
        if (parent) EnumChildWindows(parent, &FindChild, reinterpret_cast<LPARAM>(&search));
        if (!search.found) return 1;
        bool checked = SendMessageW(search.found, BM_GETCHECK, 0, 0) == BST_CHECKED;
        std::printf("%d %d %d\n", checked ? 1 : 0, IsWindowEnabled(search.found) ? 1 : 0,
                    IsWindowVisible(search.found) ? 1 : 0);
        return 0;
    }
    if (command == L"click" && argc >= 4) {
        HWND parent = FindWindowW(cls, nullptr);
        ChildSearch search;
        search.text = argv[3];
        if (parent) EnumChildWindows(parent, &FindChild, reinterpret_cast<LPARAM>(&search));
        if (!search.found) return 1;
        SendMessageW(search.found, BM_CLICK, 0, 0);
        return 0;
    }
    if (command == L"postclick" && argc >= 4) {
        HWND hwnd = FindWindowW(cls, nullptr);
        HWND button = hwnd ? GetDlgItem(hwnd, _wtoi(argv[3])) : nullptr;
        return button && PostMessageW(button, BM_CLICK, 0, 0) ? 0 : 1;
    }
    if (command == L"lines" && argc >= 4) {
        HWND hwnd = FindWindowW(cls, nullptr);
        HWND list = hwnd ? GetDlgItem(hwnd, _wtoi(argv[3])) : nullptr;
        if (!list) return 1;
        std::printf("%ld\n", static_cast<long>(SendMessageW(list, LB_GETCOUNT, 0, 0)));
        return 0;
    }
    if (command == L"line" && argc >= 5) {
        HWND hwnd = FindWindowW(cls, nullptr);
        HWND list = hwnd ? GetDlgItem(hwnd, _wtoi(argv[3])) : nullptr;
        const WPARAM item = static_cast<WPARAM>(_wtoi(argv[4]));
        const LRESULT length = list ? SendMessageW(list, LB_GETTEXTLEN, item, 0) : LB_ERR;
        if (length == LB_ERR) return 1;
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        SendMessageW(list, LB_GETTEXT, item, reinterpret_cast<LPARAM>(text.data()));
        PrintLine(text.c_str());
        return 0;
    }
    if (command == L"select" && argc >= 5) {
        HWND hwnd = FindWindowW(cls, nullptr);
        const int id = _wtoi(argv[3]);
        HWND combo = hwnd ? GetDlgItem(hwnd, id) : nullptr;
        if (!combo) return 1;
        const WPARAM item = static_cast<WPARAM>(_wtoi(argv[4]));
        if (SendMessageW(combo, CB_SETCURSEL, item, 0) == CB_ERR) return 1;
        return PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(combo))
                   ? 0
                   : 1;
    }
    if (command == L"text" && argc >= 5) {
        HWND parent = FindWindowW(cls, nullptr);
        ChildSearch search;
        search.cls = argv[3];
        search.index = _wtoi(argv[4]);
        if (parent) EnumChildWindows(parent, &FindChild, reinterpret_cast<LPARAM>(&search));
        if (!search.found) return 1;
        wchar_t buffer[2048] = {};
        GetWindowTextW(search.found, buffer, 2048);
        PrintLine(buffer);
        return 0;
    }
    if (command == L"text" && argc >= 4) {
        HWND hwnd = FindWindowW(cls, nullptr);
        HWND child = hwnd ? GetDlgItem(hwnd, _wtoi(argv[3])) : nullptr;
        if (!child) return 1;
        wchar_t text[512] = {};
        GetWindowTextW(child, text, 512);
        PrintLine(text);
        return 0;
    }
    if (command == L"rect" && argc >= 4) {
        HWND hwnd = FindWindowW(cls, nullptr);
        HWND child = hwnd ? GetDlgItem(hwnd, _wtoi(argv[3])) : nullptr;
        if (!child) return 1;
        RECT r{};
        if (argc >= 5) {
            if (SendMessageW(child, LB_GETITEMRECT, static_cast<WPARAM>(_wtoi(argv[4])),
                             reinterpret_cast<LPARAM>(&r)) == LB_ERR) {
                return 1;
            }
            MapWindowPoints(child, nullptr, reinterpret_cast<POINT*>(&r), 2);
        } else {
            GetWindowRect(child, &r);
        }
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
        return 0;
    }
    if (command == L"post" && argc >= 5) {
        // A message posted to the window, as the system would send it (wParam; lParam 0).
        HWND hwnd = FindWindowW(cls, nullptr);
        if (!hwnd) return 1;
        return PostMessageW(hwnd, static_cast<UINT>(_wtoi(argv[3])),
                            static_cast<WPARAM>(_wtoi(argv[4])), 0)
                   ? 0
                   : 1;
    }
    if (command == L"fault" && argc >= 4) {
        // Sets a fault of the test build of Hookra.dll (a named manual-reset event, which the
        // library resets when it takes the fault) and keeps it until taken or the time is up.
        HANDLE event = CreateEventW(nullptr, TRUE, TRUE, cls);
        if (!event) return 1;
        const DWORD start = GetTickCount();
        bool taken = false;
        while (!(taken = WaitForSingleObject(event, 0) == WAIT_TIMEOUT) &&
               GetTickCount() - start < static_cast<DWORD>(_wtoi(argv[3]))) {
            Sleep(10);
        }
        CloseHandle(event);
        return taken ? 0 : 1;
    }
    if (command == L"minimize") {
        HWND hwnd = FindWindowW(cls, nullptr);
        if (!hwnd) return 1;
        PostMessageW(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return 0;
    }
    if (command == L"endsession") {
        // The system's log-off: first the question, then the end of the session.
        HWND hwnd = FindWindowW(cls, nullptr);
        if (!hwnd) return 1;
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(hwnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000,
                            &answer);
        if (!answer) return 1;
        SendMessageTimeoutW(hwnd, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000,
                            &answer);
        return 0;
    }
    if (command == L"close") {
        HWND hwnd = FindWindowW(cls, nullptr);
        if (!hwnd) return 1;
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
        return 0;
    }
    if (command == L"hold" && argc >= 4) {
        // Another program that opens the file without sharing it (a scanner, a sync client):
        // prints "held" once it has it, and lets go after <ms> or once "<file>.stop" exists.
        const std::wstring file = cls;
        const HANDLE held = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (held == INVALID_HANDLE_VALUE) return 1;
        std::printf("held\n");
        std::fflush(stdout);
        const std::wstring stop = file + L".stop";
        const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(_wtoi(argv[3]));
        while (GetTickCount64() < until &&
               GetFileAttributesW(stop.c_str()) == INVALID_FILE_ATTRIBUTES)
            Sleep(20);
        CloseHandle(held);
        return 0;
    }
    return 2;
}
