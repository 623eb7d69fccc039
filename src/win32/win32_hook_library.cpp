/*
 * Passes hook operations on to the library's C functions and exchanges state with it through a
 * named block of shared memory, at offsets set by hookproto. The setters write into the block,
 * while Sighting and Win32PointerPath read what the library left there. If the block could not be
 * mapped, block_ stays null: the setters write nothing, and the path reads as empty.
 */
#include "win32/win32_hook_library.h"

#include <windows.h>

#include "hookra/hook_protocol.h"
#include "hookra/pointer_path.h"
#include "input/excluded_range.h"

extern "C" {
BOOL InstallHook(void);
BOOL UnInstallHook(void);
BOOL UnInstallHookKB(void);
BOOL ReinstallHooks(void);
BOOL ForgetHeldPress(void);
}

namespace quillo::win32 {

Win32HookLibrary::Win32HookLibrary() {
    // Backed by the paging file instead of a file on disk. Whichever process asks first creates
    // the block, filled with zeros; a later one opens the same block with its contents.
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        static_cast<DWORD>(hookproto::kSharedBlockSize),
                                        hookproto::kSharedBlockName);
    if (mapping) {
        // Lives until the process ends, like the mapping itself.
        block_ = static_cast<volatile std::uint8_t*>(
            MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, hookproto::kSharedBlockSize));
    }
}

// In this and the other forwarding methods the leading :: picks the library's function; without it
// the method would call itself without end.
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

// The count is kept here and stored whole, so the block is never read back; it wraps to 0 after
// 4294967295.
void Win32HookLibrary::ReportTaken() {
    ++reports_taken_;
    if (block_) {
        *reinterpret_cast<volatile std::uint32_t*>(block_ + hookproto::kReportsTakenOffset) =
            reports_taken_;
    }
}

// Each call raises the sequence by two, for example from 4 to 5 before the bytes and to 6 after
// them, so it is even again on return.
void Win32HookLibrary::SetExcluded(const ExcludedWindows& excluded) {
    if (!block_) return;
    const hookproto::ExcludedState state = ExcludedStateOf(excluded);
    unsigned char bytes[hookproto::kExcludedRangeBytes];
    hookproto::EncodeExcluded(state, bytes);
    // The sequence lock: odd while the range changes, so the library takes no half-written copy.
    auto* sequence =
        reinterpret_cast<volatile std::uint32_t*>(block_ + hookproto::kExcludedSequenceOffset);
    *sequence = ++excluded_sequence_;
    // The two barriers keep the bytes between the two sequence writes; reordered, a half-written
    // range could appear under an even number.
    MemoryBarrier();
    for (std::size_t i = 0; i < sizeof bytes; ++i) {
        block_[hookproto::kExcludedPidCountOffset + i] = bytes[i];
    }
    MemoryBarrier();
    *sequence = ++excluded_sequence_;
}

void Win32HookLibrary::ReinstallHooks() {
    ::ReinstallHooks();
}

void Win32HookLibrary::ForgetHeldPress() {
    ::ForgetHeldPress();
}

HookSighting Win32HookLibrary::Sighting() {
    HookSighting sighting;
    LASTINPUTINFO last{};
    last.cbSize = sizeof(last);
    sighting.now = GetTickCount();
    // If the system cannot tell, the present moment stands in for the last input.
    sighting.last_input = GetLastInputInfo(&last) ? last.dwTime : sighting.now;
    if (block_) {
        sighting.mouse_seen =
            *reinterpret_cast<volatile std::uint32_t*>(block_ + hookproto::kMouseSeenOffset);
        sighting.keyboard_seen =
            *reinterpret_cast<volatile std::uint32_t*>(block_ + hookproto::kKeyboardSeenOffset);
    } else {
        // Without the block the library has no hooks in: nothing is judged unseen.
        sighting.mouse_seen = sighting.keyboard_seen = sighting.last_input;
    }
    return sighting;
}

std::uint32_t Win32PointerPath::Head() {
    volatile std::uint8_t* block = library_.Block();
    return block ? hookproto::PathHead(block) : 0;
}

// Hands out at most 64 points a call, even for a larger capacity, so a caller that wants the rest
// calls again with the same next.
std::size_t Win32PointerPath::ReadSince(std::uint32_t& next, PathPoint* out, std::size_t capacity) {
    volatile std::uint8_t* block = library_.Block();
    if (!block) return 0;
    constexpr std::size_t kChunk = 64;
    hookproto::PathEntry entries[kChunk];
    const std::size_t n =
        hookproto::ReadPath(block, &next, entries, capacity < kChunk ? capacity : kChunk);
    for (std::size_t i = 0; i < n; ++i) {
        POINT pt{entries[i].x, entries[i].y};
        // A move pushed against the edge of the desktop reaches the hook before the system keeps
        // the cursor on a monitor: the point is taken where the cursor stays, as a poll saw it.
        if (!MonitorFromPoint(pt, MONITOR_DEFAULTTONULL)) {
            MONITORINFO info{};
            info.cbSize = sizeof(info);
            if (GetMonitorInfoW(MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST), &info)) {
                const RECT& m = info.rcMonitor;
                // The right and bottom edges lie outside the monitor: on one spanning 0 to 1920, x
                // = 1925 becomes 1919 and x = -3 becomes 0.
                pt.x = pt.x < m.left ? m.left : pt.x >= m.right ? m.right - 1 : pt.x;
                pt.y = pt.y < m.top ? m.top : pt.y >= m.bottom ? m.bottom - 1 : pt.y;
            }
        }
        out[i].at = {pt.x, pt.y};
        out[i].time = entries[i].time;
    }
    return n;
}

}  // namespace quillo::win32
