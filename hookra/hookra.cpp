// Hookra.dll: the global mouse and keyboard hooks of Quillo.
//
// Low-level hooks run their callback on the thread that installed them, and Windows drops a hook
// whose callback is late. The program's UI thread sleeps and blocks at times, so the hooks live
// on a thread of their own that does nothing but wait for messages. The exports post a request
// to that thread and wait until it has been carried out.
//
// Exports (no arguments, BOOL result; the program ignores the result):
//   InstallHook      mouse and keyboard hooks in place (TRUE), or FALSE when the shared block
//                    "QuilloGlobal" does not exist yet (the next call tries again).
//   UnInstallHook    mouse reports stop; a gesture press already swallowed still has its release
//                    swallowed, silently, before the mouse hook goes.
//   UnInstallHookKB  keyboard reports stop; with the mouse hook gone too, the hook thread ends.
//                    A later InstallHook starts it again.
//   ReinstallHooks   each hook that is in is taken out and put in again, once: Windows may have
//                    dropped it without a word (a late callback, sleep). A press held stays held.
//   ForgetHeldPress  the program found the release of the held gesture press lost (it went to
//                    a window the hooks do not see, or the session was locked): the press is
//                    forgotten, and a removal that waited for its release completes.
//
// Each callback writes the tick count into the shared block when it sees an event, so that the
// program can tell input that reached the system but neither hook.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>

#include "gesture_filter.h"
#include "hook_protocol.h"
#include "monitor_dpi.h"
#include "pointer_path.h"

#ifdef HOOKRA_CALLBACK_TIMING
#include <atomic>
#endif

namespace {

// Thread messages of the hook thread.
constexpr UINT kRequestMessage = WM_APP + 0x51;  // lParam: Request*
constexpr UINT kDrainedMessage = WM_APP + 0x52;  // the gesture held at UnInstallHook has ended

enum class RequestKind { Install, RemoveMouse, RemoveKeyboard, Reinstall, ForgetPress };

struct Request {
    RequestKind kind;
    BOOL result = FALSE;
    bool threadEnds = false;  // set by the hook thread when it leaves its loop after this request
};

// State of the hook thread; nothing else touches it.
struct HookThreadState {
    HMODULE module = nullptr;
    HHOOK mouse = nullptr;
    HHOOK keyboard = nullptr;
    bool draining = false;  // UnInstallHook came between a swallowed press and its release
    HANDLE mapping = nullptr;
    volatile unsigned char* block = nullptr;
    hookra::GestureFilter filter;
    hookra::ReportWatch watch;
};
HookThreadState g_hook;

// State of the exports, guarded by g_apiLock.
SRWLOCK g_apiLock = SRWLOCK_INIT;
HANDLE g_thread = nullptr;
DWORD g_threadId = 0;
HANDLE g_ready = nullptr;  // auto-reset: the hook thread has its message queue
HANDLE g_done = nullptr;   // auto-reset: the hook thread has carried out a request

#ifdef HOOKRA_CALLBACK_TIMING
// Callback durations in performance-counter ticks, and where they went: the decision (reading
// the shared block, GestureFilter::OnEvent), posting the reports, and the rest of the callback
// (CallNextHookEx when the event passes on). Written by the hook thread only.
enum Phase { kDecision, kPosting, kRest, kPhaseCount };
constexpr LONG kMaxTimings = 8192;
LONGLONG g_timings[kMaxTimings];
LONGLONG g_phaseTimings[kPhaseCount][kMaxTimings];  // kPosting: -1 when nothing was posted
std::atomic<LONG> g_timingCount{0};

LONGLONG Ticks() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

class CallbackTimer {
public:
    CallbackTimer() : start_(Ticks()), decided_(start_), posted_(start_) {}
    ~CallbackTimer() {
        const LONGLONG end = Ticks();
        const LONG n = g_timingCount.load(std::memory_order_relaxed);
        if (n < kMaxTimings) {
            g_timings[n] = end - start_;
            g_phaseTimings[kDecision][n] = decided_ - start_;
            g_phaseTimings[kPosting][n] = posting_ ? posted_ - decided_ : -1;
            g_phaseTimings[kRest][n] = end - posted_;
            g_timingCount.store(n + 1, std::memory_order_release);
        }
    }
    CallbackTimer(const CallbackTimer&) = delete;
    CallbackTimer& operator=(const CallbackTimer&) = delete;

    void Decided() { decided_ = posted_ = Ticks(); }
    void Posted(bool any) {
        posted_ = Ticks();
        posting_ = any;
    }

private:
    LONGLONG start_;
    LONGLONG decided_;
    LONGLONG posted_;
    bool posting_ = false;
};
CallbackTimer* g_timer = nullptr;  // the callback running now
#define HOOKRA_DECIDED() g_timer->Decided()
#define HOOKRA_POSTED(any) g_timer->Posted(any)
#else
#define HOOKRA_DECIDED() ((void)0)
#define HOOKRA_POSTED(any) ((void)0)
#endif

// ---- Shared block ---------------------------------------------------------------------------

bool OpenBlock() {
    if (g_hook.block) return true;
    // Read for the program's settings, written for the hooks' liveness.
    constexpr DWORD kAccess = FILE_MAP_READ | FILE_MAP_WRITE;
    HANDLE mapping = OpenFileMappingA(kAccess, FALSE, hookproto::kSharedBlockName);
    if (!mapping) return false;
    void* view = MapViewOfFile(mapping, kAccess, 0, 0, hookproto::kSharedBlockSize);
    if (!view) {
        CloseHandle(mapping);
        return false;
    }
    g_hook.mapping = mapping;
    g_hook.block = static_cast<volatile unsigned char*>(view);
    return true;
}

// The hook saw an event now.
void Seen(std::size_t offset) {
    if (g_hook.block) {
        *reinterpret_cast<volatile std::uint32_t*>(g_hook.block + offset) = GetTickCount();
    }
}

void CloseBlock() {
    if (g_hook.block) UnmapViewOfFile(const_cast<unsigned char*>(g_hook.block));
    if (g_hook.mapping) CloseHandle(g_hook.mapping);
    g_hook.block = nullptr;
    g_hook.mapping = nullptr;
}

// The Shift keys down on the keyboard. Inside the keyboard hook this is the state before the
// event that the hook is deciding: Windows updates it after the hooks have run.
std::uint8_t ShiftKeysDown() {
    std::uint8_t keys = 0;
    if (GetAsyncKeyState(VK_SHIFT) & 0x8000) keys |= hookra::kShiftBit;
    if (GetAsyncKeyState(VK_LSHIFT) & 0x8000) keys |= hookra::kLShiftBit;
    if (GetAsyncKeyState(VK_RSHIFT) & 0x8000) keys |= hookra::kRShiftBit;
    return keys;
}

// One load per field, of the width the program stores it with.
hookra::HookSettings ReadSettings(HWND* window) {
    hookra::HookSettings settings;
    settings.now = GetTickCount();
    // Only a Shift key remembered down needs the keyboard's word; the read costs a system call.
    if (g_hook.filter.ShiftRemembered()) settings.shiftKeysDown = ShiftKeysDown();
    *window = nullptr;
    const volatile unsigned char* block = g_hook.block;
    if (!block) return settings;
    const std::uint32_t raw =
        *reinterpret_cast<const volatile std::uint32_t*>(block + hookproto::kMainWindowOffset);
    // Window handles are 32-bit values, sign-extended on 64-bit Windows.
    *window = reinterpret_cast<HWND>(static_cast<INT_PTR>(static_cast<std::int32_t>(raw)));
    settings.buttonCode = block[hookproto::kButtonCodeOffset];
    settings.fullScreen = block[hookproto::kFullScreenOffset] != 0;
    const std::uint32_t taken =
        *reinterpret_cast<const volatile std::uint32_t*>(block + hookproto::kReportsTakenOffset);
    settings.programBusy = g_hook.watch.Busy(taken, settings.now);
    if (!*window) settings.buttonCode = 0;  // nobody to report a gesture to
    return settings;
}

// ---- Excluded programs ----------------------------------------------------------------------

// Copies the excluded range as one consistent whole (the program writes it under a sequence
// count); false when the program was writing it at each of a few tries.
bool ReadExcluded(hookproto::ExcludedState* state) {
    const volatile unsigned char* block = g_hook.block;
    if (!block) return false;
    const auto* sequence = reinterpret_cast<const volatile std::uint32_t*>(
        block + hookproto::kExcludedSequenceOffset);
    for (int attempt = 0; attempt < 4; ++attempt) {
        const std::uint32_t before = *sequence;
        if (before & 1u) continue;
        MemoryBarrier();
        *state = hookproto::ReadExcludedRange(block + hookproto::kExcludedPidCountOffset);
        MemoryBarrier();
        if (*sequence == before) return true;
    }
    return false;
}

// Whether the window under `pt` at a press of the gesture button belongs to a program the user
// excluded. Nothing here sends a message or opens a process: GetForegroundWindow,
// IsWindowVisible, GetWindowThreadProcessId, GetWindowRect and GetWindowLongW read what the
// window manager holds, and the rest is what the program keeps in the block (docs/architecture.md, "Excluded
// programs").
bool ExcludedProgramAt(POINT pt) {
    hookproto::ExcludedState state;
    if (!ReadExcluded(&state) || state.pidCount == 0) return false;
    hookra::FrontWindow front;
    // A hidden window can be the foreground window (Quillo's own, made so for its tray menu):
    // it covers nothing.
    HWND fg = GetForegroundWindow();
    if (fg && IsWindowVisible(fg)) {
        DWORD pid = 0;
        RECT r;
        if (GetWindowThreadProcessId(fg, &pid) != 0 && GetWindowRect(fg, &r)) {
            const bool topmost = (GetWindowLongW(fg, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
            front = {true, pid, r.left, r.top, r.right, r.bottom, topmost};
        }
    }
    return hookra::ExcludedAt(state, {pt.x, pt.y}, front);
}

void PostReports(HWND window, const hookra::Decision& decision) {
    if (!window) return;
    for (std::uint8_t i = 0; i < decision.reportCount; ++i) {
        const hookra::Report& r = decision.reports[i];
        if (PostMessageW(window, hookproto::kHookEventMessage, static_cast<WPARAM>(r.wParam),
                         static_cast<LPARAM>(r.lParam))) {
            g_hook.watch.Posted(GetTickCount());
        }
    }
}

// ---- Hook callbacks -------------------------------------------------------------------------

// Every move of the pointer that the program did not make goes on the path it reads strokes
// from (pointer_path.h). Three plain stores and a counter: nothing waits.
void KeepPathPoint(WPARAM message, const MSLLHOOKSTRUCT& info) {
    if (message != WM_MOUSEMOVE || !g_hook.block) return;
    const bool replayed =
        (info.flags & LLMHF_INJECTED) != 0 && info.dwExtraInfo == hookproto::kReplayTag;
    if (replayed) return;
    hookproto::AppendPathPoint(g_hook.block, info.pt.x, info.pt.y, info.time);
}

bool ToMouseEvent(WPARAM message, const MSLLHOOKSTRUCT& info, hookra::InputEvent* event) {
    const hookra::Point pt{info.pt.x, info.pt.y};
    const bool tagged =
        (info.flags & LLMHF_INJECTED) != 0 && info.dwExtraInfo == hookproto::kReplayTag;
    using hookra::InputEvent;
    using hookra::MouseButton;
    switch (message) {
        case WM_MOUSEMOVE:
            *event = InputEvent::Move(pt, tagged);
            return true;
        case WM_LBUTTONDOWN:
            *event = InputEvent::Press(MouseButton::Left, pt, tagged);
            return true;
        case WM_LBUTTONUP:
            *event = InputEvent::Release(MouseButton::Left, pt, tagged);
            return true;
        case WM_MBUTTONDOWN:
            *event = InputEvent::Press(MouseButton::Middle, pt, tagged);
            return true;
        case WM_MBUTTONUP:
            *event = InputEvent::Release(MouseButton::Middle, pt, tagged);
            return true;
        case WM_RBUTTONDOWN:
            *event = InputEvent::Press(MouseButton::Right, pt, tagged);
            return true;
        case WM_RBUTTONUP:
            *event = InputEvent::Release(MouseButton::Right, pt, tagged);
            return true;
        default:
            return false;  // wheel, X buttons
    }
}

#ifdef HOOKRA_FAULTS
// The faults Windows causes and Wine does not, for the tests: the next release of a held gesture
// press passes unseen, as over an elevated window; the mouse hook goes, as Windows drops a late
// one, while the library believes it in. Set by named events from another process.
bool Fault(const wchar_t* name) {
    HANDLE event = OpenEventW(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, name);
    if (!event) return false;
    const bool set = WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
    if (set) ResetEvent(event);  // taken once; the setter sees it taken
    CloseHandle(event);
    return set;
}

bool FaultHidesEvent(WPARAM message) {
    static bool skip_release = false;
    static bool hiding = false;
    static DWORD hidden_since = 0;
    if (Fault(L"QuilloFaultDropMouseHook")) {
        UnhookWindowsHookEx(g_hook.mouse);  // g_hook.mouse stays: the library does not know
        return true;
    }
    if (Fault(L"QuilloFaultSkipRelease")) skip_release = true;
    // The release, and the pointer's moves for a moment after it, happen over a window the
    // hooks may not see.
    if (hiding && GetTickCount() - hidden_since < 1000) return true;
    hiding = false;
    const bool release =
        message == WM_LBUTTONUP || message == WM_MBUTTONUP || message == WM_RBUTTONUP;
    if (skip_release && release && g_hook.filter.GestureHeld()) {
        skip_release = false;
        hiding = true;
        hidden_since = GetTickCount();
        return true;
    }
    return false;
}
#endif

LRESULT MouseHookBody(int code, WPARAM wParam, LPARAM lParam) {
#ifdef HOOKRA_FAULTS
    if (code == HC_ACTION && FaultHidesEvent(wParam)) {
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
#endif
    if (code == HC_ACTION) {
        Seen(hookproto::kMouseSeenOffset);
        KeepPathPoint(wParam, *reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam));
    }
    hookra::InputEvent event;
    if (code == HC_ACTION &&
        ToMouseEvent(wParam, *reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam), &event)) {
        if (event.kind == hookra::InputKind::ButtonDown) {
            event.clickDistance = hookproto::ClickDistanceForDpi(
                hookra::MonitorDpiAt(reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam)->pt));
        }
        HWND window;
        hookra::HookSettings settings = ReadSettings(&window);
        if (g_hook.draining) settings.buttonCode = 0;  // no new gesture
        if (event.kind == hookra::InputKind::ButtonDown && !event.replayTagged &&
            settings.buttonCode == static_cast<std::uint8_t>(event.button)) {
            settings.excludedProgram =
                ExcludedProgramAt(reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam)->pt);
        }
        const hookra::Decision decision = g_hook.filter.OnEvent(event, settings);
        HOOKRA_DECIDED();
        if (!g_hook.draining) {
            PostReports(window, decision);
        } else if (!g_hook.filter.GestureHeld()) {
            PostThreadMessageW(GetCurrentThreadId(), kDrainedMessage, 0, 0);
        }
        HOOKRA_POSTED(window && decision.reportCount > 0);
        if (decision.swallow) return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT KeyboardHookBody(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        Seen(hookproto::kKeyboardSeenOffset);
        const auto& info = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        const bool script =
            (info.flags & LLKHF_INJECTED) != 0 && info.dwExtraInfo == hookproto::kScriptKeysTag;
        const hookra::InputEvent event = (info.flags & LLKHF_UP) != 0
                                             ? hookra::InputEvent::KeyUp(info.vkCode, script)
                                             : hookra::InputEvent::KeyDown(info.vkCode, script);
        HWND window;
        const hookra::HookSettings settings = ReadSettings(&window);
        const hookra::Decision decision = g_hook.filter.OnEvent(event, settings);
        HOOKRA_DECIDED();
        PostReports(window, decision);  // keys always pass
        HOOKRA_POSTED(window && decision.reportCount > 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK MouseHookProc(int code, WPARAM wParam, LPARAM lParam) {
#ifdef HOOKRA_CALLBACK_TIMING
    CallbackTimer timer;
    g_timer = &timer;
#endif
    return MouseHookBody(code, wParam, lParam);
}

LRESULT CALLBACK KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam) {
#ifdef HOOKRA_CALLBACK_TIMING
    CallbackTimer timer;
    g_timer = &timer;
#endif
    return KeyboardHookBody(code, wParam, lParam);
}

// ---- Hook thread ----------------------------------------------------------------------------

void RemoveMouseHook() {
    if (g_hook.mouse) UnhookWindowsHookEx(g_hook.mouse);
    g_hook.mouse = nullptr;
    g_hook.draining = false;
}

void RemoveKeyboardHook() {
    if (g_hook.keyboard) UnhookWindowsHookEx(g_hook.keyboard);
    g_hook.keyboard = nullptr;
}

BOOL InstallHooks() {
    if (!OpenBlock()) return FALSE;
    hookra::DpiForMonitorFunction();  // loaded here, never inside a callback
    g_hook.draining = false;          // a gesture still held carries on as before
    if (!g_hook.mouse) {
        g_hook.filter.ResetMouse();
        g_hook.mouse = SetWindowsHookExW(WH_MOUSE_LL, MouseHookProc, g_hook.module, 0);
    }
    if (!g_hook.keyboard) {
        g_hook.filter.ResetKeys();
        g_hook.keyboard = SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardHookProc, g_hook.module, 0);
    } else {
        // Gestures resume: a Shift key remembered down that the keyboard has up lost its
        // release while gestures were suspended.
        g_hook.filter.ConfirmKeys(ShiftKeysDown());
    }
    return g_hook.mouse && g_hook.keyboard ? TRUE : FALSE;
}

// Takes each hook that is in out and puts it in again; what the filter remembers stays, so a
// press held now keeps its release swallowed. Out first: two of the same hook would see every
// event twice.
BOOL PutHooksInAgain() {
    if (g_hook.mouse) {
        UnhookWindowsHookEx(g_hook.mouse);  // fails harmlessly for a hook Windows dropped
        g_hook.mouse = SetWindowsHookExW(WH_MOUSE_LL, MouseHookProc, g_hook.module, 0);
    }
    if (g_hook.keyboard) {
        UnhookWindowsHookEx(g_hook.keyboard);
        g_hook.keyboard = SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardHookProc, g_hook.module, 0);
    }
    return TRUE;
}

void CarryOut(Request& request) {
    switch (request.kind) {
        case RequestKind::Reinstall:
            request.result = PutHooksInAgain();
            break;
        case RequestKind::ForgetPress:
            g_hook.filter.ResetMouse();
            if (g_hook.draining) RemoveMouseHook();  // the release it waited for will not come
            request.result = TRUE;
            break;
        case RequestKind::Install:
            request.result = InstallHooks();
            break;
        case RequestKind::RemoveMouse:
            // Removing the hook between a swallowed press and its release would hand the window
            // a lone release: keep the hook until that release has been swallowed.
            if (g_hook.mouse && g_hook.filter.GestureHeld()) {
                g_hook.draining = true;
            } else {
                RemoveMouseHook();
            }
            request.result = TRUE;
            break;
        case RequestKind::RemoveKeyboard:
            RemoveKeyboardHook();
            if (g_hook.draining) RemoveMouseHook();  // shutting down: nothing left to wait for
            request.result = TRUE;
            break;
    }
    request.threadEnds = !g_hook.mouse && !g_hook.keyboard;
}

DWORD WINAPI HookThreadMain(void* param) {
    g_hook.module = static_cast<HMODULE>(param);
    MSG msg;
    PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // creates the message queue
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    SetEvent(g_ready);

    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.hwnd == nullptr && msg.message == kRequestMessage) {
            Request& request = *reinterpret_cast<Request*>(msg.lParam);
            CarryOut(request);
            const bool ends = request.threadEnds;  // the request is gone once g_done is set
            SetEvent(g_done);
            if (ends) break;
        } else if (msg.hwnd == nullptr && msg.message == kDrainedMessage) {
            if (g_hook.draining && !g_hook.filter.GestureHeld()) {
                RemoveMouseHook();
                if (!g_hook.keyboard) break;
            }
        } else {
            DispatchMessageW(&msg);
        }
    }

    RemoveMouseHook();
    RemoveKeyboardHook();
    CloseBlock();
    // The thread holds its own reference to the DLL, so the code it runs stays mapped.
    FreeLibraryAndExitThread(g_hook.module, 0);
}

// ---- Requests from the exports (under g_apiLock) ---------------------------------------------

void ForgetThread() {
    WaitForSingleObject(g_thread, INFINITE);
    CloseHandle(g_thread);
    g_thread = nullptr;
    g_threadId = 0;
}

bool ThreadRunning() {
    return g_thread && WaitForSingleObject(g_thread, 0) == WAIT_TIMEOUT;
}

bool StartThread() {
    if (g_thread) return true;
    if (!g_ready) g_ready = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!g_done) g_done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!g_ready || !g_done) return false;

    HMODULE self = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                            reinterpret_cast<LPCWSTR>(&g_apiLock), &self)) {
        return false;
    }
    g_thread = CreateThread(nullptr, 0, HookThreadMain, self, 0, &g_threadId);
    if (!g_thread) {
        FreeLibrary(self);
        return false;
    }
    HANDLE waits[] = {g_ready, g_thread};
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) {
        ForgetThread();
        return false;
    }
    return true;
}

// Has the hook thread carry out the request and waits for it; false if the thread is gone.
bool Send(Request& request) {
    if (!PostThreadMessageW(g_threadId, kRequestMessage, 0, reinterpret_cast<LPARAM>(&request))) {
        return false;
    }
    HANDLE waits[] = {g_done, g_thread};
    const bool done = WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0;
    if (!done || request.threadEnds) ForgetThread();
    return done;
}

BOOL Run(RequestKind kind) {
    AcquireSRWLockExclusive(&g_apiLock);
    if (g_thread && !ThreadRunning()) ForgetThread();  // it ended by itself after draining
    BOOL result = TRUE;
    const bool needThread = kind == RequestKind::Install;
    if (needThread ? StartThread() : ThreadRunning()) {
        Request request{kind};
        result = Send(request) ? request.result : FALSE;
    } else if (needThread) {
        result = FALSE;
    }
    ReleaseSRWLockExclusive(&g_apiLock);
    return result;
}

}  // namespace

extern "C" {

BOOL InstallHook() {
    return Run(RequestKind::Install);
}

BOOL UnInstallHook() {
    return Run(RequestKind::RemoveMouse);
}

BOOL UnInstallHookKB() {
    return Run(RequestKind::RemoveKeyboard);
}

BOOL ReinstallHooks() {
    return Run(RequestKind::Reinstall);
}

BOOL ForgetHeldPress() {
    return Run(RequestKind::ForgetPress);
}

#ifdef HOOKRA_CALLBACK_TIMING
// Copies up to `capacity` callback durations (performance-counter ticks) and returns how many
// were recorded in all.
int HookraCallbackTimings(long long* ticks, int capacity) {
    const LONG n = g_timingCount.load(std::memory_order_acquire);
    for (LONG i = 0; i < n && i < capacity; ++i) ticks[i] = g_timings[i];
    return static_cast<int>(n);
}

// The same callbacks split: the decision, the posting of reports (-1 for a callback that posted
// nothing) and the rest, which is CallNextHookEx for an event that passes on.
int HookraCallbackPhases(long long* decision, long long* posting, long long* rest, int capacity) {
    const LONG n = g_timingCount.load(std::memory_order_acquire);
    for (LONG i = 0; i < n && i < capacity; ++i) {
        decision[i] = g_phaseTimings[kDecision][i];
        posting[i] = g_phaseTimings[kPosting][i];
        rest[i] = g_phaseTimings[kRest][i];
    }
    return static_cast<int>(n);
}
#endif

}  // extern "C"
