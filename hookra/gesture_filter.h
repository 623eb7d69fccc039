// The decision behind the global input hooks: for each mouse or keyboard event, pass it on or
// swallow it, and which reports to post to the main window. Portable and free of side effects, so
// the hook callback only has to translate, decide and post.
#pragma once

#include <array>
#include <cstdint>

#include "hook_protocol.h"

namespace hookra {

// Mouse buttons the gesture can use; the values are those of the ButtonCode field.
enum class MouseButton : std::uint8_t { Left = 1, Middle = 2, Right = 3 };

enum class InputKind : std::uint8_t { ButtonDown, ButtonUp, Move, KeyDown, KeyUp };

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// One input event, normalised from the low-level hook structures.
struct InputEvent {
    InputKind kind = InputKind::Move;
    MouseButton button = MouseButton::Left;  // ButtonDown and ButtonUp only
    Point pt;                                // mouse events: screen position
    bool replayTagged = false;               // mouse events: synthesised by the program's replay
    std::uint32_t vk = 0;                    // KeyDown and KeyUp: virtual-key code
    bool scriptTagged = false;               // KeyDown and KeyUp: typed by the script engine
    // ButtonDown: how far the press may move and still be a click, at the monitor's scale.
    std::int32_t clickDistance = hookproto::kClickSlop;

    static InputEvent Press(MouseButton b, Point p, bool tagged = false) {
        return {InputKind::ButtonDown, b, p, tagged, 0, false};
    }
    static InputEvent Release(MouseButton b, Point p, bool tagged = false) {
        return {InputKind::ButtonUp, b, p, tagged, 0, false};
    }
    static InputEvent Move(Point p, bool tagged = false) {
        return {InputKind::Move, MouseButton::Left, p, tagged, 0, false};
    }
    static InputEvent KeyDown(std::uint32_t vk, bool script = false) {
        return {InputKind::KeyDown, MouseButton::Left, {}, false, vk, script};
    }
    static InputEvent KeyUp(std::uint32_t vk, bool script = false) {
        return {InputKind::KeyUp, MouseButton::Left, {}, false, vk, script};
    }
};

// Bits of HookSettings::shiftKeysDown: the Shift keys held on the real keyboard.
inline constexpr std::uint8_t kShiftBit = 1;   // VK_SHIFT (either Shift key)
inline constexpr std::uint8_t kLShiftBit = 2;  // VK_LSHIFT
inline constexpr std::uint8_t kRShiftBit = 4;  // VK_RSHIFT
// The keyboard was not read for this event: what the filter remembers stands.
inline constexpr std::uint8_t kKeyboardNotRead = 0xFF;

// What the program currently asks for, read from the shared block at each event, with the
// moment and the real keyboard's Shift keys.
struct HookSettings {
    std::uint8_t buttonCode = 0;  // 0 none, otherwise a MouseButton value
    bool fullScreen = false;
    bool programBusy = false;  // the program has left its reports untaken for a while
    std::uint32_t now = 0;     // tick count in milliseconds
    // The Shift keys down on the keyboard just before this event (GetAsyncKeyState), read
    // whenever the filter remembers a Shift key held; kKeyboardNotRead otherwise.
    std::uint8_t shiftKeysDown = kKeyboardNotRead;
    // ButtonDown of the gesture button: the window under the pointer belongs to a program the
    // user excluded (ExcludedAt), so the button is that program's own.
    bool excludedProgram = false;
};

// A report for the main window: the wParam and lParam of one posted message.
struct Report {
    std::int32_t wParam = 0;
    std::int32_t lParam = 0;
};

struct Decision {
    bool swallow = false;
    std::uint8_t reportCount = 0;
    std::array<Report, 2> reports{};
};

// lParam of a Shift report: repeat count 1, and on release the previous-state and transition
// bits (30 and 31) as in WM_KEYUP.
inline constexpr std::int32_t kShiftPressLParam = 1;
inline constexpr std::int32_t kShiftReleaseLParam = static_cast<std::int32_t>(0xC0000001u);

// lParam of a mouse report: the screen point packed as in client-area mouse messages.
std::int32_t PackPoint(Point p);

class GestureFilter {
public:
    Decision OnEvent(const InputEvent& event, HookSettings settings);

    // Forget mouse or keyboard history, for a hook that has just been installed; ResetMouse also
    // forgets a held press whose release the program found lost, and a replay still awaited.
    void ResetMouse() {
        state_ = State::Idle;
        replayPending_ = false;
    }
    void ResetKeys() { shift_.fill(KeyState::Up); }
    // Forgets each Shift key held in memory that the real keyboard (kShiftBit, kLShiftBit,
    // kRShiftBit) has up: its release never reached the hook (a secure desktop, an elevated
    // window in front, a hook that Windows skipped).
    void ConfirmKeys(std::uint8_t shiftKeysDown);

    // True between a swallowed press and its release.
    bool GestureHeld() const { return state_ != State::Idle; }
    // True while a Shift press has been reported and its release has not.
    bool ShiftReported() const;
    // True while a Shift key is remembered down, reported or not: the keyboard must then be
    // read for each event (HookSettings::shiftKeysDown).
    bool ShiftRemembered() const;

private:
    // Idle: no swallowed press. Pressed: the gesture button's press was swallowed and the cursor
    // has stayed within the click slop. Drawing: it has since left the slop, so no replay.
    enum class State : std::uint8_t { Idle, Pressed, Drawing };
    enum class KeyState : std::uint8_t { Up, DownReported, DownSilent };

    Decision OnMouse(const InputEvent& event, HookSettings settings);
    Decision OnKey(const InputEvent& event, HookSettings settings);
    bool BeyondSlop(Point p) const;
    // Whether a replay of `button` that was asked for may still come: the program replays a
    // request it takes within kReplayStaleMs and drops it after.
    bool ReplayPending(MouseButton button, std::uint32_t now) const;

    State state_ = State::Idle;
    MouseButton button_ = MouseButton::Left;
    Point start_;
    std::array<KeyState, 3> shift_{};  // VK_SHIFT, VK_LSHIFT, VK_RSHIFT
    // The last replay asked for, until its click comes through or it is stale.
    bool replayPending_ = false;
    MouseButton replayButton_ = MouseButton::Left;
    std::uint32_t replayAskedAt_ = 0;
    std::int32_t slop_ = hookproto::kClickSlop;  // the click distance where the press was
};

// The foreground window at a press, as the callback reads it: its process, its rectangle in
// screen pixels, and whether it is a topmost window; `known` is false when there is none.
struct FrontWindow {
    bool known = false;
    std::uint32_t pid = 0;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool topmost = false;
};

// Whether a press at `pt` lands in a window of an excluded program, from what the program keeps
// in the excluded range and the foreground window of the moment. Topmost windows lie above the
// foreground window, so they decide first, in their Z-order; then the foreground window, which
// the click that brought it to the front has raised since the program last looked; then the
// other windows in their Z-order. A topmost foreground window was raised above the other
// topmost ones too, and decides before them. A point in none of them is no excluded program's.
bool ExcludedAt(const hookproto::ExcludedState& state, Point pt, const FrontWindow& front);

// Whether the program takes the reports posted to it: it counts the reports it has taken in the
// shared block, and the library counts those it posted. The program is busy once a report has
// waited untaken for kBusyAfterMs without any report taken meanwhile (a long fade, a slow
// handler, a hung window). Times are tick counts in milliseconds; both counts wrap round.
class ReportWatch {
public:
    // Call before deciding an event, with the program's count as read from the block.
    bool Busy(std::uint32_t taken, std::uint32_t now);
    // Call for every report posted.
    void Posted(std::uint32_t now);

private:
    std::uint32_t posted_ = 0;
    std::uint32_t taken_ = 0;
    std::uint32_t since_ = 0;  // when the oldest report still waiting was posted or last progress
};

}  // namespace hookra
