// What Quillo.exe and Hookra.dll agree on: the shared block, the report message and the
// replay requests. Portable: no Windows headers, so the core and the tests can use it too.
#pragma once

#include <cstddef>
#include <cstdint>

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
