#include "hook_callbacks.h"

#include <cstdint>

#include "block_access.h"
#include "gesture_filter.h"
#include "hook_protocol.h"
#include "hook_state.h"
#include "monitor_dpi.h"
#include "pointer_path.h"

#ifdef HOOKRA_CALLBACK_TIMING
#include <atomic>
#endif

namespace hookra::dll {

namespace {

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

}  // namespace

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

}  // namespace hookra::dll

#ifdef HOOKRA_CALLBACK_TIMING
using namespace hookra::dll;

extern "C" {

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

}  // extern "C"

#endif
