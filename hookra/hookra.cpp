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
// This file: the hook thread and the exports; the callbacks are in hook_callbacks.cpp, their
// view of the shared block in block_access.cpp.
//
// Each callback writes the tick count into the shared block when it sees an event, so that the
// program can tell input that reached the system but neither hook.
#include "windows_headers.h"

#include "block_access.h"
#include "hook_callbacks.h"
#include "hook_state.h"
#include "monitor_dpi.h"

namespace hookra::dll {

HookThreadState g_hook;

}  // namespace hookra::dll

namespace {

using namespace hookra::dll;

enum class RequestKind { Install, RemoveMouse, RemoveKeyboard, Reinstall, ForgetPress };

struct Request {
    RequestKind kind;
    BOOL result = FALSE;
    bool threadEnds = false;  // set by the hook thread when it leaves its loop after this request
};

// State of the exports, guarded by g_apiLock.
SRWLOCK g_apiLock = SRWLOCK_INIT;
HANDLE g_thread = nullptr;
DWORD g_threadId = 0;
HANDLE g_ready = nullptr;  // auto-reset: the hook thread has its message queue
HANDLE g_done = nullptr;   // auto-reset: the hook thread has carried out a request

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

}  // extern "C"
