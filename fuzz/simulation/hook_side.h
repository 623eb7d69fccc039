// The hook library's side: the reports it posts to the program, what the user does that only
// it sees, and the state of its real filter and busy watch as the simulation runs them. The
// program's members that feed them are in hook_side.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "hookra/gesture_filter.h"
#include "hookra/hook_protocol.h"

namespace quillo::sim {

// A report of the hook library, posted to the main window at a moment.
struct Report {
    std::int32_t wParam, lParam;
    std::uint32_t posted_at;
};

const char* ReportName(std::int32_t wParam, std::int32_t lParam);

// What the user does that only the hook library sees, by the hook action's choice.
enum class RawInput {
    LeftPress,
    LeftRelease,
    MiddlePress,
    MiddleRelease,
    RightPress,
    RightRelease,
    OtherKey,     // a key that is no Shift, pressed and released
    ScriptShift,  // the script engine types Shift (a tagged press and release)
    LeftShiftDown,
    LeftShiftUp,
    LeftShiftUpUnseen,  // Left Shift released where the hook never sees it (a secure desktop)
    RightShiftDown,
    RightShiftUp,
    // The held gesture button let go where the hooks never see it (over an elevated window, on a
    // secure desktop): the system takes the input, the library hears nothing.
    GestureReleaseUnseen,
    MouseHookDropped,  // Windows drops the mouse hook without a word (a late callback)
    SleepAndResume,    // the machine sleeps and wakes: the window hears of both
};
constexpr int kRawInputs = 16;
extern const char* const kRawInputNames[kRawInputs];

// The library's hooks and filter, as the program's requests have left them.
struct HookSide {
    hookra::GestureFilter filter;
    hookra::ReportWatch watch;
    bool mouse = false, keyboard = false, draining = false;
    bool mouse_dropped = false;  // the library believes its mouse hook in; Windows dropped it
    std::size_t calls_seen = 0;
    std::uint8_t keys_down = 0;  // the Shift keys held on the real keyboard
};

// When the library must find the program busy: a report has waited untaken for more than
// 250 ms, counted from its post when none waited before it, or from the first event the
// library saw after the program last took one (it reads the program's count at its events).
struct BusyModel {
    std::uint32_t posted = 0;      // reports posted to the program
    std::uint32_t taken = 0;       // reports the program was handed
    std::uint32_t seen_taken = 0;  // as the library last saw it
    std::uint32_t since = 0;
    int replay = -1;  // the button of the last replay asked for, until its click came through
    std::uint32_t replay_asked_at = 0;
};

}  // namespace quillo::sim
