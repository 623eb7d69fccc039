#include "block_access.h"

#include "hook_protocol.h"
#include "hook_state.h"

namespace hookra::dll {

namespace {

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

}  // namespace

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

}  // namespace hookra::dll
