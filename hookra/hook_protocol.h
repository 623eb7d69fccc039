// What Quillo.exe and Hookra.dll agree on: the shared block, the report message and the
// replay requests. Portable: no Windows headers, so the core and the tests can use it too.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace hookproto {

// Named paging-file mapping written by the program and read by the library.
inline constexpr char kSharedBlockName[] = "QuilloGlobal";
// The first 20 bytes are the program's settings for the library; the rest is laid out in ranges,
// each kept by the part that uses it.
inline constexpr std::size_t kSharedBlockSize = 16384;
// 20..63: the hooks' liveness, written by the library.
inline constexpr std::size_t kLivenessRange = 20;
// uint32_t: the tick count when the mouse hook, and when the keyboard hook, last saw an event.
// Input the system took after both (GetLastInputInfo) reached neither hook: a window the hooks
// may not see (elevated, UIPI), a secure desktop, or a hook that Windows has dropped.
inline constexpr std::size_t kMouseSeenOffset = kLivenessRange;
inline constexpr std::size_t kKeyboardSeenOffset = kLivenessRange + 4;
// 64..2111: the processes whose windows keep the gesture button, written by the program.
inline constexpr std::size_t kExcludedRange = 64;
// 2112..16383: the pointer's recent path, written by the library.
inline constexpr std::size_t kPathRange = 2112;

// Byte offsets inside the block (little-endian fields).
inline constexpr std::size_t kMainWindowOffset = 8;  // uint32_t: HWND of the main window
// uint32_t: how many reports the program has taken, counting on from 0 (wrapping round)
inline constexpr std::size_t kReportsTakenOffset = 12;
inline constexpr std::size_t kButtonCodeOffset = 16;  // uint8_t: 0 none, 1 left, 2 middle, 3 right
inline constexpr std::size_t kFullScreenOffset =
    18;  // uint8_t: 1 while a full-screen window is in front

// The excluded range: what the library needs at a press of the gesture button to tell whether
// the window under the pointer belongs to a program the user excluded, kept current by the
// program (ExcludedState). The program writes it as a sequence lock: the count at
// kExcludedSequenceOffset is odd while it writes and grows by one before and after; the library
// copies the range and takes the copy only when the count was even and the same before and after.
inline constexpr std::size_t kExcludedSequenceOffset = kExcludedRange;  // uint32_t
inline constexpr std::size_t kExcludedPidCountOffset = kExcludedRange + 4;     // uint16_t
inline constexpr std::size_t kExcludedWindowCountOffset = kExcludedRange + 6;  // uint16_t
inline constexpr std::size_t kExcludedPidsOffset = kExcludedRange + 8;  // uint32_t each
inline constexpr std::size_t kMaxExcludedPids = 128;
// Each window: left, top, right, bottom (int32_t, screen pixels), flags (uint32_t).
inline constexpr std::size_t kExcludedWindowsOffset = kExcludedPidsOffset + 4 * kMaxExcludedPids;
inline constexpr std::size_t kExcludedWindowSize = 20;
inline constexpr std::size_t kMaxExcludedWindows = 76;
static_assert(kExcludedWindowsOffset + kExcludedWindowSize * kMaxExcludedWindows <= kPathRange,
              "the excluded processes stay in their range");
inline constexpr std::uint32_t kWindowListed = 1;   // the window's program is excluded
inline constexpr std::uint32_t kWindowTopmost = 2;  // WS_EX_TOPMOST

// A top-level window as the excluded range holds it.
struct ExcludedWindow {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::uint32_t flags = 0;
};

// The content of the excluded range: the processes of the excluded programs that have a
// top-level window, and the visible top-level windows from the top of the Z-order down to the
// lowest one of an excluded program (the windows below it cannot decide a press).
struct ExcludedState {
    std::uint16_t pidCount = 0;
    std::uint16_t windowCount = 0;
    std::array<std::uint32_t, kMaxExcludedPids> pids{};
    std::array<ExcludedWindow, kMaxExcludedWindows> windows{};

    bool operator==(const ExcludedState& o) const {
        if (pidCount != o.pidCount || windowCount != o.windowCount) return false;
        for (std::size_t i = 0; i < pidCount; ++i) {
            if (pids[i] != o.pids[i]) return false;
        }
        for (std::size_t i = 0; i < windowCount; ++i) {
            const ExcludedWindow& a = windows[i];
            const ExcludedWindow& b = o.windows[i];
            if (a.left != b.left || a.top != b.top || a.right != b.right ||
                a.bottom != b.bottom || a.flags != b.flags) {
                return false;
            }
        }
        return true;
    }
    bool operator!=(const ExcludedState& o) const { return !(*this == o); }
};

// The range's bytes after the sequence count, for the program to write (little-endian, as
// both sides are). `out` has room for kExcludedRangeBytes.
inline constexpr std::size_t kExcludedRangeBytes =
    kExcludedWindowsOffset + kExcludedWindowSize * kMaxExcludedWindows - kExcludedPidCountOffset;
// Where the window count lies in those bytes.
inline constexpr std::size_t kExcludedWindowCountAt =
    kExcludedWindowCountOffset - kExcludedPidCountOffset;
inline void EncodeExcluded(const ExcludedState& state, unsigned char* out) {
    std::memset(out, 0, kExcludedRangeBytes);
    std::memcpy(out, &state.pidCount, 2);
    std::memcpy(out + kExcludedWindowCountAt, &state.windowCount, 2);
    unsigned char* pids = out + (kExcludedPidsOffset - kExcludedPidCountOffset);
    for (std::size_t i = 0; i < state.pidCount && i < kMaxExcludedPids; ++i) {
        std::memcpy(pids + 4 * i, &state.pids[i], 4);
    }
    unsigned char* windows = out + (kExcludedWindowsOffset - kExcludedPidCountOffset);
    for (std::size_t i = 0; i < state.windowCount && i < kMaxExcludedWindows; ++i) {
        const ExcludedWindow& w = state.windows[i];
        unsigned char* at = windows + kExcludedWindowSize * i;
        std::memcpy(at, &w.left, 4);
        std::memcpy(at + 4, &w.top, 4);
        std::memcpy(at + 8, &w.right, 4);
        std::memcpy(at + 12, &w.bottom, 4);
        std::memcpy(at + 16, &w.flags, 4);
    }
}
// Reads the range straight from the shared block (`range` at kExcludedPidCountOffset): only the
// entries in use, so a short list costs a short read. The caller checks the sequence count.
inline ExcludedState ReadExcludedRange(const volatile unsigned char* range) {
    auto u16 = [&](std::size_t at) {
        return static_cast<std::uint16_t>(range[at] | (range[at + 1] << 8));
    };
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(range[at]) |
               (static_cast<std::uint32_t>(range[at + 1]) << 8) |
               (static_cast<std::uint32_t>(range[at + 2]) << 16) |
               (static_cast<std::uint32_t>(range[at + 3]) << 24);
    };
    ExcludedState state;
    state.pidCount = std::min<std::uint16_t>(u16(0), kMaxExcludedPids);
    state.windowCount =
        std::min<std::uint16_t>(u16(kExcludedWindowCountAt), kMaxExcludedWindows);
    if (state.pidCount == 0) state.windowCount = 0;  // nothing of it can decide a press
    const std::size_t pids = kExcludedPidsOffset - kExcludedPidCountOffset;
    for (std::size_t i = 0; i < state.pidCount; ++i) state.pids[i] = u32(pids + 4 * i);
    const std::size_t windows = kExcludedWindowsOffset - kExcludedPidCountOffset;
    for (std::size_t i = 0; i < state.windowCount; ++i) {
        const std::size_t at = windows + kExcludedWindowSize * i;
        ExcludedWindow& w = state.windows[i];
        w.left = static_cast<std::int32_t>(u32(at));
        w.top = static_cast<std::int32_t>(u32(at + 4));
        w.right = static_cast<std::int32_t>(u32(at + 8));
        w.bottom = static_cast<std::int32_t>(u32(at + 12));
        w.flags = u32(at + 16);
    }
    return state;
}

inline ExcludedState DecodeExcluded(const unsigned char* in) {
    ExcludedState state;
    std::memcpy(&state.pidCount, in, 2);
    std::memcpy(&state.windowCount, in + kExcludedWindowCountAt, 2);
    if (state.pidCount > kMaxExcludedPids) state.pidCount = kMaxExcludedPids;
    if (state.windowCount > kMaxExcludedWindows) state.windowCount = kMaxExcludedWindows;
    const unsigned char* pids = in + (kExcludedPidsOffset - kExcludedPidCountOffset);
    for (std::size_t i = 0; i < state.pidCount; ++i) std::memcpy(&state.pids[i], pids + 4 * i, 4);
    const unsigned char* windows = in + (kExcludedWindowsOffset - kExcludedPidCountOffset);
    for (std::size_t i = 0; i < state.windowCount; ++i) {
        ExcludedWindow& w = state.windows[i];
        const unsigned char* at = windows + kExcludedWindowSize * i;
        std::memcpy(&w.left, at, 4);
        std::memcpy(&w.top, at + 4, 4);
        std::memcpy(&w.right, at + 8, 4);
        std::memcpy(&w.bottom, at + 12, 4);
        std::memcpy(&w.flags, at + 16, 4);
    }
    return state;
}

// The library's report to the main window: wParam is a mouse message number, kShiftKey or a
// replay request; for kShiftKey bit 31 of lParam is set on release.
inline constexpr std::uint32_t kHookEventMessage = 0x479;  // WM_USER + 0x79
inline constexpr std::int32_t kShiftKey = 16;              // VK_SHIFT
inline constexpr std::int32_t kReplayLeft = 1125;
inline constexpr std::int32_t kReplayMiddle = 1126;
inline constexpr std::int32_t kReplayRight = 1127;
// The gesture button pressed again while its press was held: the release of the held press never
// reached the library. The stroke it began is over and must launch nothing; a report of the new
// press follows. lParam: the new press's point.
inline constexpr std::int32_t kGestureLost = 1128;

// Mouse message numbers reported for the gesture button.
inline constexpr std::int32_t kLeftDown = 513, kLeftUp = 514;
inline constexpr std::int32_t kRightDown = 516, kRightUp = 517;
inline constexpr std::int32_t kMiddleDown = 519, kMiddleUp = 520;

// dwExtraInfo of the input that the program synthesises for a replay: the library never
// swallows or reports input carrying this tag.
inline constexpr std::uintptr_t kReplayTag = 0x51554C4Cu;  // "QULL"

// dwExtraInfo of the keys that the script engine types: they are not the user's, so a Shift
// among them neither suspends nor resumes gestures.
inline constexpr std::uintptr_t kScriptKeysTag = 0x51534352u;  // "QSCR"

// The program counts as busy once a report it has not taken has waited this long, and without
// any report taken meanwhile: the library then leaves the gesture button to the user.
inline constexpr std::uint32_t kBusyAfterMs = 250;

// A replay request (its lParam is the point of the press, packed as in mouse messages) that has
// waited longer than this when the program takes it is dropped: the click would land long after
// the user made it. The library holds the gesture button's presses behind a pending replay until
// the replay has come through or this time and kBusyAfterMs have passed since it was posted.
inline constexpr std::uint32_t kReplayStaleMs = 2000;

// A press and a release at most this many pixels apart (straight-line distance) drew no stroke:
// kClickSlop at 96 dpi, scaled to the DPI of the monitor where the press was, in the physical
// pixels of the hook's events. The program's stroke step is the same distance, so a press that
// moves less than a step is always a click.
inline constexpr std::int32_t kClickSlop = 20;
constexpr std::int32_t ClickDistanceForDpi(std::uint32_t dpi) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(kClickSlop) * dpi + 48) / 96);
}

}  // namespace hookproto
