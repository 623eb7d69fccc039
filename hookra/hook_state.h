// Hookra.dll's own state: what the hook thread keeps (the hooks, the shared block's view, the
// gesture filter), touched by nothing but that thread and the callbacks it runs.
#pragma once

#include "windows_headers.h"

#include "gesture_filter.h"

namespace hookra::dll {

// Thread messages of the hook thread.
constexpr UINT kRequestMessage = WM_APP + 0x51;  // lParam: Request*
constexpr UINT kDrainedMessage = WM_APP + 0x52;  // the gesture held at UnInstallHook has ended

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
extern HookThreadState g_hook;

}  // namespace hookra::dll
