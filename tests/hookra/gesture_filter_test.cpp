/*
 * Feeds hand-made input events to GestureFilter and checks each Decision: whether the event is
 * swallowed and which reports are posted, in what order and with what payload. Most mouse and
 * Shift behaviour sits in a table of scenarios that one parameterized test replays step by step
 * through a single filter, because each answer depends on the presses and keys that came before.
 * Separate tests cover what has no place in that table: the lookup of excluded windows, the byte
 * range that carries their list, point packing, resets, the busy timing of ReportWatch and click
 * distances scaled by DPI.
 */
#include "gesture_filter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "hook_protocol.h"

namespace hookra {
namespace {

using hookproto::kShiftKey;
constexpr MouseButton kL = MouseButton::Left;
constexpr MouseButton kM = MouseButton::Middle;
constexpr MouseButton kR = MouseButton::Right;
// Windows virtual-key codes. 0x10 is Shift without a side, 0xA0 and 0xA1 are the left and right
// keys; the scenarios treat the three as separate keys, each with its own remembered state.
constexpr std::uint32_t kVkShift = 0x10, kVkLShift = 0xA0, kVkRShift = 0xA1, kVkA = 0x41;

// ButtonCode / FullScreen combinations.
constexpr HookSettings kNone{0, false};
// The first value picks the gesture button, and the expected wParams follow from it: code 1 gives
// 513 and 514 with replay 1125, code 2 gives 519 and 520 with 1126, code 3 gives 516 and 517 with
// 1127. The down and up numbers are the Windows button messages.
constexpr HookSettings kLeftCode{1, false};
constexpr HookSettings kMiddleCode{2, false};
constexpr HookSettings kRightCode{3, false};
// A button code is set here, yet full screen makes a new press pass. A gesture already held still
// ends under these settings, with its release swallowed and reported.
constexpr HookSettings kMiddleFull{2, true};
constexpr HookSettings kNoneFull{0, true};
// Being busy affects only new presses: they pass to the user unless an earlier click still waits
// for its replay, in which case they are swallowed and queue behind it. A release of a held
// gesture is swallowed as usual.
constexpr HookSettings kMiddleBusy{2, false, true};  // the program leaves its reports untaken

// The press lands in a window of an excluded program.
constexpr HookSettings Excluded(HookSettings s) {
    // The argument is a copy, so the named constants keep their values and the helpers can be
    // nested, as in At(Excluded(kMiddleBusy), 400).
    s.excludedProgram = true;
    return s;
}
constexpr HookSettings kMiddleExcluded = Excluded(kMiddleCode);

// The settings at a moment (tick count in milliseconds).
constexpr HookSettings At(HookSettings s, std::uint32_t now) {
    // Time matters only while a replay is pending. Steps without this helper share one default
    // tick, so no time passes between them.
    s.now = now;
    return s;
}
// The settings with the Shift keys that the real keyboard has down (kShiftBit, ...).
constexpr HookSettings Keyboard(HookSettings s, std::uint8_t shiftKeysDown) {
    // Without this helper a remembered Shift press stands: ShiftReportedThenGestureButtonPasses
    // lets the button through on plain kMiddleCode. With 0 here the same press is swallowed as a
    // gesture, because the remembered key is found to be up.
    s.shiftKeysDown = shiftKeysDown;
    return s;
}
// A held side key shows up twice in the keyboard state, as Shift without a side and as its own
// side, so both bits are set together.
constexpr std::uint8_t kLShiftHeld = kShiftBit | kLShiftBit;
constexpr std::uint8_t kRShiftHeld = kShiftBit | kRShiftBit;
// The program replays a request taken within kReplayStaleMs; the library holds presses behind
// it for kBusyAfterMs more.
constexpr std::uint32_t kReplayHeld = hookproto::kReplayStaleMs + hookproto::kBusyAfterMs;

// Builds an untagged press, meaning one from the user. The event keeps its default click distance,
// at which a release 20 pixels away is still a click.
InputEvent Down(MouseButton b, int x, int y) {
    return InputEvent::Press(b, {x, y});
}
InputEvent Up(MouseButton b, int x, int y) {
    return InputEvent::Release(b, {x, y});
}
// The third argument marks the press as part of a replay. The filter must let such an event
// through and leave its gesture state alone, or a replayed click would start another gesture and
// ask for another replay.
InputEvent TaggedDown(MouseButton b, int x, int y) {
    return InputEvent::Press(b, {x, y}, true);
}
InputEvent TaggedUp(MouseButton b, int x, int y) {
    return InputEvent::Release(b, {x, y}, true);
}
InputEvent Move(int x, int y) {
    return InputEvent::Move({x, y});
}
// The second argument marks the key as typed by a script. Such a key is neither reported nor
// remembered, so a scripted Shift does not stop the gesture button from working.
InputEvent ScriptKeyDown(std::uint32_t vk) {
    return InputEvent::KeyDown(vk, true);
}
InputEvent ScriptKeyUp(std::uint32_t vk) {
    return InputEvent::KeyUp(vk, true);
}

// One event with the settings in force at that moment and the outcome expected. Settings travel
// with each step, so a scenario can change them between a press and its release.
struct Step {
    InputEvent event;
    HookSettings settings;
    bool swallow;
    // The list is exact: an empty one demands that nothing is posted, and {520, 1126} demands the
    // release before the replay request.
    std::vector<std::int32_t> reports;  // wParams, in posting order
};

// Steps share one filter and run in order, so a later step may rely on what an earlier one left
// behind. The name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct Scenario {
    std::string name;
    std::vector<Step> steps;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Scenario. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

// A press decides the whole gesture: once it is swallowed its release is swallowed too, whatever
// the settings have become, and once it has passed its release passes. Otherwise an application
// would see half a click. The click test is inclusive and looks at the farthest point reached:
// (12, 16) gives 144 + 256 = 400 = 20², a click; (15, 15) gives 450, a stroke; a move to 21 pixels
// and back to the start remains a stroke.
const std::vector<Scenario>& Scenarios() {
    // For a pending replay the limit is inclusive. In StaleReplayFreesTheButton the release at 100
    // lets a busy press at 100 + kReplayHeld still queue; that click starts a new wait, so the
    // press at 100 + 2 * kReplayHeld + 1 is one millisecond too late and passes. Elapsed time is
    // an unsigned difference, so it survives the tick count's wrap: 0x100 - 0xFFFFFF10 is 0x1F0,
    // or 496 ms.
    static const std::vector<Scenario> table = {
        {"MiddleStrokeHasNoReplay",
         {{Down(kM, 100, 100), kMiddleCode, true, {519}},
          {Move(130, 100), kMiddleCode, false, {}},
          {Move(180, 140), kMiddleCode, false, {}},
          {Up(kM, 180, 140), kMiddleCode, true, {520}}}},
        {"MiddleClickAsksForReplay",
         {{Down(kM, 100, 100), kMiddleCode, true, {519}},
          {Move(110, 110), kMiddleCode, false, {}},
          {Up(kM, 112, 108), kMiddleCode, true, {520, 1126}}}},
        {"LeftClickAsksForLeftReplay",
         {{Down(kL, 5, 5), kLeftCode, true, {513}}, {Up(kL, 5, 5), kLeftCode, true, {514, 1125}}}},
        {"RightClickAsksForRightReplay",
         {{Down(kR, 5, 5), kRightCode, true, {516}},
          {Up(kR, 5, 5), kRightCode, true, {517, 1127}}}},
        {"ReleaseExactlyAtSlopIsClick",
         {{Down(kM, 100, 100), kMiddleCode, true, {519}},
          {Up(kM, 112, 116), kMiddleCode, true, {520, 1126}}}},  // 12-16-20
        {"ReleaseJustBeyondSlopIsStroke",
         {{Down(kM, 100, 100), kMiddleCode, true, {519}},
          {Up(kM, 115, 115), kMiddleCode, true, {520}}}},  // 21.2 px
        {"StrokeBackToItsStartIsNoClick",
         {{Down(kM, 100, 100), kMiddleCode, true, {519}},
          {Move(100, 121), kMiddleCode, false, {}},
          {Move(100, 100), kMiddleCode, false, {}},
          {Up(kM, 100, 100), kMiddleCode, true, {520}}}},
        {"OtherButtonsPass",
         {{Down(kL, 1, 1), kMiddleCode, false, {}},
          {Up(kL, 1, 1), kMiddleCode, false, {}},
          {Down(kR, 1, 1), kMiddleCode, false, {}},
          {Up(kR, 1, 1), kMiddleCode, false, {}}}},
        {"NoGestureButton", {{Down(kM, 1, 1), kNone, false, {}}, {Up(kM, 1, 1), kNone, false, {}}}},
        {"OtherButtonDuringGesturePasses",
         {{Down(kM, 0, 0), kMiddleCode, true, {519}},
          {Down(kL, 0, 0), kMiddleCode, false, {}},
          {Up(kL, 0, 0), kMiddleCode, false, {}},
          {Up(kM, 0, 0), kMiddleCode, true, {520, 1126}}}},
        {"FullScreenPassesEverything",
         {{Down(kM, 0, 0), kMiddleFull, false, {}},
          {Move(50, 50), kMiddleFull, false, {}},
          {Up(kM, 50, 50), kMiddleFull, false, {}}}},
        {"PressInFullScreenReleasesAfterIt",
         {{Down(kM, 0, 0), kMiddleFull, false, {}}, {Up(kM, 0, 0), kMiddleCode, false, {}}}},
        {"FullScreenMidGestureStillEndsIt",
         {{Down(kM, 0, 0), kMiddleCode, true, {519}},
          {Up(kM, 0, 0), kMiddleFull, true, {520, 1126}}}},
        {"ButtonCodeClearedMidGesture",
         {{Down(kM, 0, 0), kMiddleCode, true, {519}},
          {Move(40, 0), kNone, false, {}},
          {Up(kM, 40, 0), kNone, true, {520}}}},
        {"ButtonCodeSwitchedMidGesture",
         {{Down(kM, 0, 0), kMiddleCode, true, {519}},
          {Down(kR, 0, 0), kRightCode, false, {}},  // one gesture at a time
          {Up(kM, 0, 0), kRightCode, true, {520, 1126}},
          {Up(kR, 0, 0), kRightCode, false, {}}}},
        {"ButtonCodeSetBetweenPassedPressAndRelease",
         {{Down(kM, 0, 0), kNone, false, {}}, {Up(kM, 0, 0), kMiddleCode, false, {}}}},
        {"ReleaseWithoutPressPasses", {{Up(kM, 0, 0), kMiddleCode, false, {}}}},
        {"ReplayWithButtonCodeCleared",
         {{Down(kM, 7, 7), kMiddleCode, true, {519}},
          {Up(kM, 7, 7), kMiddleCode, true, {520, 1126}},
          {TaggedDown(kM, 7, 7), kNone, false, {}},
          {TaggedUp(kM, 7, 7), kNone, false, {}}}},
        {"ReplayArrivingAfterButtonCodeRestored",
         {{TaggedDown(kM, 7, 7), kMiddleCode, false, {}},
          {TaggedUp(kM, 7, 7), kMiddleCode, false, {}},
          {Down(kM, 7, 7), kMiddleCode, true, {519}}}},
        {"ReplayDuringNextGestureLeavesItAlone",
         {{Down(kM, 0, 0), kMiddleCode, true, {519}},
          {TaggedDown(kM, 0, 0), kMiddleCode, false, {}},
          {TaggedUp(kM, 0, 0), kMiddleCode, false, {}},
          {Up(kM, 0, 0), kMiddleCode, true, {520, 1126}}}},
        // The press is no release: the program hears that the stroke was lost (never an up
        // that would end it as drawn), then of the new press.
        {"LostReleaseEndsOldGestureAsLost",
         {{Down(kM, 0, 0), kMiddleCode, true, {519}},
          {Move(100, 0), kMiddleCode, false, {}},
          {Down(kM, 100, 0), kMiddleCode, true, {hookproto::kGestureLost, 519}},
          {Up(kM, 100, 0), kMiddleCode, true, {520, 1126}}}},
        {"LostReleaseThenButtonCodeCleared",
         {{Down(kM, 0, 0), kMiddleCode, true, {519}},
          {Down(kM, 0, 0), kNone, false, {hookproto::kGestureLost}},
          {Up(kM, 0, 0), kNone, false, {}}}},
        {"ShiftPressRepeatRelease",
         {{InputEvent::KeyDown(kVkLShift), kMiddleCode, false, {kShiftKey}},
          {InputEvent::KeyDown(kVkLShift), kMiddleCode, false, {}},
          {InputEvent::KeyDown(kVkLShift), kMiddleCode, false, {}},
          {InputEvent::KeyUp(kVkLShift), kMiddleCode, false, {kShiftKey}}}},
        {"EachShiftKeyOnItsOwn",
         {{InputEvent::KeyDown(kVkShift), kNone, false, {kShiftKey}},
          {InputEvent::KeyDown(kVkRShift), kNone, false, {kShiftKey}},
          {InputEvent::KeyUp(kVkShift), kNone, false, {kShiftKey}},
          {InputEvent::KeyDown(kVkRShift), kNone, false, {}},
          {InputEvent::KeyUp(kVkRShift), kNone, false, {kShiftKey}}}},
        {"OtherKeysNotReported",
         {{InputEvent::KeyDown(kVkA), kMiddleCode, false, {}},
          {InputEvent::KeyUp(kVkA), kMiddleCode, false, {}}}},
        {"ShiftPressedInFullScreenStaysSilent",
         {{InputEvent::KeyDown(kVkLShift), kNoneFull, false, {}},
          {InputEvent::KeyUp(kVkLShift), kNone, false, {}}}},
        {"ShiftReportedBeforeFullScreenReleasedInIt",
         {{InputEvent::KeyDown(kVkLShift), kNone, false, {kShiftKey}},
          {InputEvent::KeyUp(kVkLShift), kNoneFull, false, {kShiftKey}}}},
        {"ShiftReleaseWithoutPress",
         {{InputEvent::KeyUp(kVkRShift), kNone, false, {kShiftKey}},
          {InputEvent::KeyUp(kVkRShift), kNoneFull, false, {}}}},
        // The program suspends gestures on the Shift report; a press made before it has done so
        // must not be held back for it.
        {"ShiftReportedThenGestureButtonPasses",
         {{InputEvent::KeyDown(kVkLShift), kMiddleCode, false, {kShiftKey}},
          {Down(kM, 0, 0), kMiddleCode, false, {}},
          {Up(kM, 0, 0), kMiddleCode, false, {}},
          {InputEvent::KeyUp(kVkLShift), kMiddleCode, false, {kShiftKey}},
          {Down(kM, 0, 0), kMiddleCode, true, {519}}}},
        {"BusyProgramLeavesTheButtonToTheUser",
         {{Down(kM, 0, 0), kMiddleBusy, false, {}},
          {Up(kM, 0, 0), kMiddleBusy, false, {}},
          {Down(kM, 0, 0), kMiddleCode, true, {519}}}},
        {"BusyProgramMidGestureStillEndsIt",
         {{Down(kM, 0, 0), kMiddleCode, true, {519}},
          {Up(kM, 0, 0), kMiddleBusy, true, {520, 1126}}}},
        {"ShiftDuringGesture",
         {{Down(kM, 0, 0), kMiddleCode, true, {519}},
          {InputEvent::KeyDown(kVkLShift), kMiddleCode, false, {kShiftKey}},
          {Up(kM, 0, 0), kMiddleCode, true, {520, 1126}},
          {InputEvent::KeyUp(kVkLShift), kMiddleCode, false, {kShiftKey}}}},
        // A Shift release that never reached the hook: the keyboard, read before acting on the
        // remembered press, has the key up.
        {"LostShiftReleaseGestureWorksOnceKeyboardIsUp",
         {{InputEvent::KeyDown(kVkLShift), kMiddleCode, false, {kShiftKey}},
          {Down(kM, 0, 0), Keyboard(kMiddleCode, 0), true, {519}},
          {Up(kM, 0, 0), kMiddleCode, true, {520, 1126}}}},
        {"ShiftStillHeldOnKeyboardPassesPress",
         {{InputEvent::KeyDown(kVkLShift), kMiddleCode, false, {kShiftKey}},
          {Down(kM, 0, 0), Keyboard(kMiddleCode, kLShiftHeld), false, {}},
          {Up(kM, 0, 0), Keyboard(kMiddleCode, kLShiftHeld), false, {}}}},
        {"LostShiftReleaseNextPressOfSameKeyIsAPress",
         {{InputEvent::KeyDown(kVkLShift), kMiddleCode, false, {kShiftKey}},
          {InputEvent::KeyDown(kVkLShift), Keyboard(kMiddleCode, 0), false, {kShiftKey}},
          {InputEvent::KeyDown(kVkLShift), Keyboard(kMiddleCode, kLShiftHeld), false, {}},
          {InputEvent::KeyUp(kVkLShift), Keyboard(kMiddleCode, kLShiftHeld), false, {kShiftKey}},
          {Down(kM, 0, 0), kMiddleCode, true, {519}}}},
        {"LostShiftReleaseOtherShiftTapped",
         {{InputEvent::KeyDown(kVkLShift), kMiddleCode, false, {kShiftKey}},
          {InputEvent::KeyDown(kVkRShift), Keyboard(kMiddleCode, 0), false, {kShiftKey}},
          {InputEvent::KeyUp(kVkRShift), Keyboard(kMiddleCode, kRShiftHeld), false, {kShiftKey}},
          {Down(kM, 0, 0), Keyboard(kMiddleCode, 0), true, {519}}}},
        {"ShiftSilentInFullScreenForgottenOnceKeyboardIsUp",
         {{InputEvent::KeyDown(kVkLShift), kNoneFull, false, {}},
          {InputEvent::KeyDown(kVkLShift), Keyboard(kMiddleCode, 0), false, {kShiftKey}}}},
        // The keys that the script engine types are not the user's.
        {"ScriptShiftIsNotTheUsers",
         {{ScriptKeyDown(kVkShift), kMiddleCode, false, {}},
          {Down(kM, 0, 0), kMiddleCode, true, {519}},
          {Up(kM, 0, 0), kMiddleCode, true, {520, 1126}},
          {ScriptKeyUp(kVkShift), kMiddleCode, false, {}}}},
        {"ScriptShiftWhileUserHoldsShift",
         {{InputEvent::KeyDown(kVkLShift), kMiddleCode, false, {kShiftKey}},
          {ScriptKeyDown(kVkLShift), kMiddleCode, false, {}},
          {ScriptKeyUp(kVkLShift), kMiddleCode, false, {}},
          {InputEvent::KeyDown(kVkLShift), kMiddleCode, false, {}},
          {InputEvent::KeyUp(kVkLShift), kMiddleCode, false, {kShiftKey}}}},
        // A click waits for its replay while the program is busy: the next press of the button
        // queues behind it, as a gesture press, in every order of the user's clicks and drags.
        {"ClickThenClickWhileBusyQueueInOrder",
         {{Down(kM, 10, 10), At(kMiddleCode, 0), true, {519}},
          {Up(kM, 12, 10), At(kMiddleCode, 100), true, {520, 1126}},
          {Down(kM, 300, 300), At(kMiddleBusy, 400), true, {519}},
          {Up(kM, 300, 300), At(kMiddleBusy, 450), true, {520, 1126}},
          {Down(kM, 500, 500), At(kMiddleBusy, 900), true, {519}},
          {Up(kM, 500, 500), At(kMiddleBusy, 950), true, {520, 1126}}}},
        {"ClickThenDragWhileBusyNeverSplit",
         {{Down(kM, 10, 10), At(kMiddleCode, 0), true, {519}},
          {Up(kM, 10, 10), At(kMiddleCode, 100), true, {520, 1126}},
          {Down(kM, 300, 300), At(kMiddleBusy, 400), true, {519}},
          {Move(400, 300), At(kMiddleBusy, 500), false, {}},
          {Up(kM, 400, 300), At(kMiddleBusy, 600), true, {520}}}},
        {"ReplayComeThroughFreesTheButton",
         {{Down(kM, 10, 10), At(kMiddleCode, 0), true, {519}},
          {Up(kM, 10, 10), At(kMiddleCode, 100), true, {520, 1126}},
          {TaggedDown(kM, 10, 10), At(kNone, 300), false, {}},
          {TaggedUp(kM, 10, 10), At(kNone, 300), false, {}},
          {Down(kM, 300, 300), At(kMiddleBusy, 700), false, {}},
          {Up(kM, 300, 300), At(kMiddleBusy, 750), false, {}}}},
        {"StaleReplayFreesTheButton",
         {{Down(kM, 10, 10), At(kMiddleCode, 0), true, {519}},
          {Up(kM, 10, 10), At(kMiddleCode, 100), true, {520, 1126}},
          {Down(kM, 300, 300), At(kMiddleBusy, 100 + kReplayHeld), true, {519}},
          {Up(kM, 300, 300), At(kMiddleBusy, 100 + kReplayHeld), true, {520, 1126}},
          {Down(kM, 300, 300), At(kMiddleBusy, 100 + 2 * kReplayHeld + 1), false, {}},
          {Up(kM, 300, 300), At(kMiddleBusy, 100 + 2 * kReplayHeld + 1), false, {}}}},
        {"ReplayPendingAcrossTickCountWrap",
         {{Down(kM, 10, 10), At(kMiddleCode, 0xFFFFFF00u), true, {519}},
          {Up(kM, 10, 10), At(kMiddleCode, 0xFFFFFF10u), true, {520, 1126}},
          {Down(kM, 300, 300), At(kMiddleBusy, 0x100u), true, {519}}}},
        {"StrokeAsksNoReplayBusyPressPasses",
         {{Down(kM, 10, 10), At(kMiddleCode, 0), true, {519}},
          {Up(kM, 100, 10), At(kMiddleCode, 100), true, {520}},
          {Down(kM, 300, 300), At(kMiddleBusy, 400), false, {}},
          {Up(kM, 300, 300), At(kMiddleBusy, 450), false, {}}}},
        {"BusyPassedPressThenClickReplayedBehindIt",
         {{Down(kM, 10, 10), At(kMiddleBusy, 0), false, {}},
          {Up(kM, 10, 10), At(kMiddleBusy, 50), false, {}},
          {Down(kM, 20, 20), At(kMiddleCode, 100), true, {519}},
          {Up(kM, 20, 20), At(kMiddleCode, 150), true, {520, 1126}},
          {Down(kM, 30, 30), At(kMiddleBusy, 500), true, {519}}}},
        {"ReplayPendingDoesNotHoldOtherButtons",
         {{Down(kM, 10, 10), At(kMiddleCode, 0), true, {519}},
          {Up(kM, 10, 10), At(kMiddleCode, 100), true, {520, 1126}},
          {Down(kL, 300, 300), At(HookSettings{1, false, true}, 400), false, {}},
          {Up(kL, 300, 300), At(HookSettings{1, false, true}, 450), false, {}}}},
        // The replay's own moves (to the press's point and back) leave a held press a click.
        {"ReplayMovesLeaveAHeldPressAClick",
         {{Down(kM, 10, 10), kMiddleCode, true, {519}},
          {InputEvent::Move({600, 400}, true), kMiddleCode, false, {}},
          {InputEvent::Move({10, 10}, true), kMiddleCode, false, {}},
          {Up(kM, 10, 10), kMiddleCode, true, {520, 1126}}}},
        // A press in an excluded program: press, drag and release reach it, nothing is reported.
        {"ExcludedProgramKeepsPressDragAndRelease",
         {{Down(kM, 10, 10), kMiddleExcluded, false, {}},
          {Move(200, 10), kMiddleCode, false, {}},
          {Up(kM, 200, 10), kMiddleCode, false, {}},
          {Down(kM, 10, 10), kMiddleCode, true, {519}},  // elsewhere the next press is a gesture
          {Up(kM, 200, 10), kMiddleCode, true, {520}}}},
        {"ExcludedProgramClickIsNoReplay",
         {{Down(kM, 10, 10), kMiddleExcluded, false, {}},
          {Up(kM, 10, 10), kMiddleExcluded, false, {}}}},
        // Decided at the press: a stroke begun elsewhere goes on over an excluded program.
        {"GestureBegunElsewhereEndsOverAnExcludedProgram",
         {{Down(kM, 10, 10), kMiddleCode, true, {519}},
          {Move(200, 10), kMiddleExcluded, false, {}},
          {Up(kM, 200, 10), kMiddleExcluded, true, {520}}}},
        // With every other suspension the press passes as well.
        {"ExcludedProgramInFullScreen",
         {{Down(kM, 10, 10), Excluded(kMiddleFull), false, {}},
          {Up(kM, 10, 10), kMiddleFull, false, {}}}},
        {"ExcludedProgramWhileGesturesOff",
         {{Down(kM, 10, 10), Excluded(kNone), false, {}}, {Up(kM, 10, 10), kNone, false, {}}}},
        {"ExcludedProgramWhileShiftHeld",
         {{InputEvent::KeyDown(kVkShift), kMiddleCode, false, {kShiftKey}},
          {Down(kM, 10, 10), Keyboard(kMiddleExcluded, kShiftBit), false, {}},
          {Up(kM, 10, 10), Keyboard(kMiddleCode, kShiftBit), false, {}},
          {InputEvent::KeyUp(kVkShift), Keyboard(kMiddleCode, kShiftBit), false, {kShiftKey}}}},
        {"ExcludedProgramWhileTheProgramIsBusy",
         {{Down(kM, 10, 10), Excluded(kMiddleBusy), false, {}},
          {Up(kM, 10, 10), kMiddleBusy, false, {}}}},
        {"ExcludedProgramBehindAPendingReplay",
         {{Down(kM, 10, 10), At(kMiddleCode, 0), true, {519}},
          {Up(kM, 10, 10), At(kMiddleCode, 100), true, {520, 1126}},
          {Down(kM, 300, 300), At(Excluded(kMiddleBusy), 400), false, {}},
          {Up(kM, 300, 300), At(kMiddleBusy, 450), false, {}}}},
        {"ReplayPendingInFullScreenPressPasses",
         {{Down(kM, 10, 10), At(kMiddleCode, 0), true, {519}},
          {Up(kM, 10, 10), At(kMiddleCode, 100), true, {520, 1126}},
          {Down(kM, 300, 300), At(kMiddleFull, 400), false, {}},
          {Up(kM, 300, 300), At(kMiddleFull, 450), false, {}}}},
    };
    // The table is static, so the reference stays valid after the return. It is built on the first
    // call, which also frees it from the order in which globals are initialized.
    return table;
}

// Needs no members of its own; it only gives TEST_P access to one Scenario through GetParam.
class Filter : public testing::TestWithParam<Scenario> {};

// Decides each step of a scenario.
TEST_P(Filter, EachStep) {
    // A new filter for each scenario keeps scenarios independent, while within one scenario it is
    // never reset, since its memory of earlier steps is what is being tested.
    GestureFilter filter;
    const Scenario& scenario = GetParam();
    Point pressed;  // a click is replayed where its press was
    for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
        // Adds the step's index, counted from zero, to a failure message; the assertions below are
        // the same lines for each step and could not be told apart otherwise.
        SCOPED_TRACE("step " + std::to_string(i));
        const Step& step = scenario.steps[i];
        // Tagged presses are skipped because a replay arriving during a gesture must not move the
        // point its own replay should use. A press of another button does move it, so a scenario
        // that mixes buttons inside one gesture has to put both presses at the same point, as
        // OtherButtonDuringGesturePasses does with (0, 0).
        if (step.event.kind == InputKind::ButtonDown && !step.event.replayTagged) {
            pressed = step.event.pt;
        }
        // Called exactly once per step, even for events expected to do nothing, because the call
        // also updates the filter's state.
        const Decision d = filter.OnEvent(step.event, step.settings);
        EXPECT_EQ(d.swallow, step.swallow);
        // Stops the scenario on a mismatch. The loop below indexes the decision's reports by the
        // expected count, and later steps would start from a state that is already wrong.
        ASSERT_EQ(d.reportCount, step.reports.size());
        for (std::size_t r = 0; r < step.reports.size(); ++r) {
            EXPECT_EQ(d.reports[r].wParam, step.reports[r]);
            // The same wParam stands for a Shift press and a Shift release; only the lParam tells
            // them apart, so it is checked against the kind of event that caused the report.
            if (step.reports[r] == kShiftKey) {
                const bool release = step.event.kind == InputKind::KeyUp;
                EXPECT_EQ(d.reports[r].lParam, release ? kShiftReleaseLParam : kShiftPressLParam);
            } else if (step.reports[r] >= hookproto::kReplayLeft &&
                       step.reports[r] <= hookproto::kReplayRight) {
                // In MiddleClickAsksForReplay the press is at (100, 100) and the release at (112,
                // 108), so 520 carries the release point while 1126 carries (100, 100).
                EXPECT_EQ(d.reports[r].lParam, PackPoint(pressed));
            } else {
                // Button reports and kGestureLost carry the point of the current event. In
                // LostReleaseEndsOldGestureAsLost the lost report therefore holds (100, 0), where
                // the new press landed, and not the old press at (0, 0).
                EXPECT_EQ(d.reports[r].lParam, PackPoint(step.event.pt));
            }
        }
    }
}

// Registers one test per table entry and uses the scenario's name in place of an index, so a
// failure reads like Table/Filter.EachStep/NoGestureButton and adding an entry does not rename the
// others.
INSTANTIATE_TEST_SUITE_P(Table, Filter, testing::ValuesIn(Scenarios()),
                         [](const testing::TestParamInfo<Scenario>& p) { return p.param.name; });

// The excluded range as the program keeps it: a topmost window of another program, a topmost
// one of an excluded program, then in Z-order an excluded program's window with another
// program's window over part of it, and below both a window of an excluded program.
hookproto::ExcludedState SomeExcludedWindows() {
    using hookproto::kWindowListed;
    using hookproto::kWindowTopmost;
    // Process ids 42 and 43 are the excluded ones. The lookup tests use 43 for a front window that
    // belongs to an excluded program and 7 for one that does not.
    hookproto::ExcludedState s;
    s.pidCount = 2;
    s.pids[0] = 42;
    s.pids[1] = 43;
    // Order is meaningful, topmost windows first and then front to back, since a window earlier in
    // the list hides those after it. Windows without kWindowListed are kept for that reason: the
    // one at (600, 0) to (800, 200) stops the excluded window behind it from counting at (700,
    // 100).
    const hookproto::ExcludedWindow windows[] = {
        {0, 0, 100, 100, kWindowTopmost},                   // a toolbar of another program
        {200, 0, 300, 100, kWindowTopmost | kWindowListed},  // an excluded program's palette
        {600, 0, 800, 200, 0},                              // another program
        {600, 0, 900, 300, kWindowListed},                  // an excluded program
        {0, 0, 500, 500, kWindowListed},                    // an excluded program
    };
    // windowCount serves as both the next free slot and the final count, which relies on a new
    // ExcludedState starting at zero.
    for (const auto& w : windows) s.windows[s.windowCount++] = w;
    return s;
}

// One lookup: a point, the window in front at that moment and the expected answer. The name is
// printed on failure, as all cases run inside a single test.
struct ExcludedCase {
    const char* name;
    Point pt;
    FrontWindow front;
    bool excluded;
};

// The list may be older than the current front window, so the front window is weighed against it.
// A front window that is not topmost beats the ordinary windows but not the topmost ones; a
// topmost front window beats both. If the point lies outside the front window, the list alone
// decides.
TEST(ExcludedAtTest, TheWindowOnTopAtThePressDecides) {
    const hookproto::ExcludedState state = SomeExcludedWindows();
    // Default-constructed, it stands for no known front window, so these cases test the list by
    // itself.
    const FrontWindow none;
    // Holds a process id and the left, top, right and bottom edges. At (650, 650) no window in the
    // list contains the point, so the answer true can only come from id 43 being among the
    // excluded ids.
    const FrontWindow listedFront{true, 43, 400, 400, 700, 700};
    const FrontWindow otherFront{true, 7, 0, 0, 450, 450};
    // A topmost window clicked to the front since the program last looked.
    const FrontWindow listedTopmostFront{true, 43, 0, 0, 120, 120, true};
    // The last value marks the front window as topmost. It covers (250, 50), where the list has an
    // excluded palette, and must win over it: the expected answer turns from true to false.
    const FrontWindow otherTopmostFront{true, 7, 150, 0, 350, 150, true};
    // Edges are half-open: left and top belong to a window, right and bottom do not. At (800, 0)
    // the window ending at 800 no longer counts, so the excluded one from 600 to 900 behind it
    // decides. At (300, 450) the front window ending at 450 gives way to the excluded one reaching
    // to 500.
    const ExcludedCase cases[] = {
        {"topmost window of another program over the front", {50, 50}, otherFront, false},
        {"topmost window of an excluded program", {250, 50}, none, true},
        {"topmost window of an excluded program over another front", {250, 50}, otherFront, true},
        {"front window of an excluded program just raised", {650, 650}, listedFront, true},
        {"front window of another program raised over an excluded one", {300, 300}, otherFront,
         false},
        {"excluded program's window, another one in front elsewhere", {300, 300}, listedFront,
         true},
        {"another program's window over the excluded one", {700, 100}, none, false},
        {"the excluded window where nothing covers it", {850, 250}, none, true},
        {"right and bottom edges are outside", {900, 300}, none, false},
        {"the right edge alone is outside", {900, 250}, none, false},
        {"the bottom edge alone is outside (the row below the window)", {850, 300}, none, false},
        {"the top edge is inside (a maximised window's top row)", {800, 0}, none, true},
        {"the left edge is inside", {600, 250}, none, true},
        {"just below the front window: the excluded one under it", {300, 450}, otherFront, true},
        {"just right of the front window: the excluded one under it", {450, 300}, otherFront,
         true},
        {"no window known there", {2000, 2000}, otherFront, false},
        {"excluded topmost front raised over another topmost window", {50, 50},
         listedTopmostFront, true},
        {"another topmost front raised over an excluded topmost window", {250, 50},
         otherTopmostFront, false},
        {"topmost front elsewhere: the topmost windows decide", {250, 50}, listedTopmostFront,
         true},
    };
    for (const ExcludedCase& c : cases) {
        EXPECT_EQ(ExcludedAt(state, c.pt, c.front), c.excluded) << c.name;
    }
    // With no excluded process ids nothing counts as excluded, even though the windows keep their
    // kWindowListed flags. The point (250, 50) gave true in the table above with the same windows.
    hookproto::ExcludedState none_running = state;
    none_running.pidCount = 0;
    EXPECT_FALSE(ExcludedAt(none_running, {250, 50}, none));
}

TEST(ExcludedAtTest, TheRangeReadsBackAsWritten) {
    const hookproto::ExcludedState state = SomeExcludedWindows();
    // Filled with 0xAA rather than zeros, so that a byte the encoder leaves unwritten but a reader
    // uses is less likely to pass for a correct zero.
    std::vector<unsigned char> range(hookproto::kExcludedRangeBytes, 0xAA);
    hookproto::EncodeExcluded(state, range.data());
    // Both readers must give the same state from the same bytes, so a change of layout has to
    // reach the encoder, the decoder and ReadExcludedRange together.
    EXPECT_EQ(hookproto::DecodeExcluded(range.data()), state);
    EXPECT_EQ(hookproto::ReadExcludedRange(range.data()), state);
}

// A full list as the program writes it, with what a real desktop holds: process ids past 65535
// (Windows hands them out into the hundreds of thousands) and windows on a monitor left of or
// above the main one, at negative coordinates. The library's read and the decoder give back
// every field as written.
TEST(ExcludedAtTest, TheRangeReadsBackLargeProcessIdsAndNegativeCoordinates) {
    // Fills both arrays to capacity, so that a wrong offset between the ids and the windows, or a
    // last entry cut short, shows up as a mismatch.
    hookproto::ExcludedState state;
    state.pidCount = static_cast<std::uint16_t>(hookproto::kMaxExcludedPids);
    for (std::size_t i = 0; i < hookproto::kMaxExcludedPids; ++i) {
        const std::uint32_t pids[] = {4, 65536, 76352, 0x00FF0004u, 0x7FFFFFFCu, 0xFFFFFFFCu};
        // Adding 8 * i separates entries that share a base value, so a swapped index is noticed.
        // In slot 4 0x7FFFFFFC becomes 0x8000001C, which sets the top bit; in slot 5 0xFFFFFFFC
        // wraps to 36, which is well defined for unsigned arithmetic.
        state.pids[i] = pids[i % 6] + static_cast<std::uint32_t>(8 * i);
    }
    state.windowCount = static_cast<std::uint16_t>(hookproto::kMaxExcludedWindows);
    for (std::size_t i = 0; i < hookproto::kMaxExcludedWindows; ++i) {
        const auto k = static_cast<std::int32_t>(i);
        // Values such as 70000 and -70000 do not fit in 16 bits, and the negative ones lose their
        // sign if read back as unsigned. The four rows also go through each combination of the two
        // flags.
        const hookproto::ExcludedWindow windows[] = {
            {-1920 + k, -1080 + k, -1 - k, 0},                        // left of and above
            {-3840, 200 + k, 2560 + 3 * k, 1440, hookproto::kWindowListed},
            {70000 + k, 0, 70100 + k, 100000, hookproto::kWindowTopmost},  // far off, large
            {-70000 - k, -100000, -69000, -99000,
             hookproto::kWindowListed | hookproto::kWindowTopmost},
        };
        // The rows repeat every four entries, while k shifts some coordinates in each of them, so
        // entry 0 and entry 4 still differ.
        state.windows[i] = windows[i % 4];
    }
    std::vector<unsigned char> range(hookproto::kExcludedRangeBytes, 0xAA);
    hookproto::EncodeExcluded(state, range.data());
    // Runs the same field-by-field checks on the results of both readers. Comparing fields instead
    // of whole states makes a failure name the entry that differs.
    for (const hookproto::ExcludedState& read :
         {hookproto::ReadExcludedRange(range.data()), hookproto::DecodeExcluded(range.data())}) {
        // The counts are asserted first, since comparing entries means little once they disagree.
        ASSERT_EQ(read.pidCount, state.pidCount);
        ASSERT_EQ(read.windowCount, state.windowCount);
        for (std::size_t i = 0; i < state.pidCount; ++i) {
            EXPECT_EQ(read.pids[i], state.pids[i]) << "pid " << i;
        }
        for (std::size_t i = 0; i < state.windowCount; ++i) {
            const hookproto::ExcludedWindow& a = read.windows[i];
            const hookproto::ExcludedWindow& b = state.windows[i];
            // 64-bit elements hold signed coordinates and flags alike without narrowing. The extra
            // parentheses keep the preprocessor from splitting the braced lists at their commas.
            EXPECT_EQ((std::vector<std::int64_t>{a.left, a.top, a.right, a.bottom, a.flags}),
                      (std::vector<std::int64_t>{b.left, b.top, b.right, b.bottom, b.flags}))
                << "window " << i;
        }
    }
}

TEST(GestureFilterTest, ShiftReleaseSetsBit31Only) {
    // Bit 31 is the sign bit of a 32-bit value and, in Windows key messages, marks a key being
    // released. A press must have it clear, or the two reports could not be told apart.
    EXPECT_EQ(kShiftPressLParam & static_cast<std::int32_t>(0x80000000u), 0);
    EXPECT_NE(kShiftReleaseLParam & static_cast<std::int32_t>(0x80000000u), 0);
    EXPECT_LT(kShiftReleaseLParam, 0);  // sign-extends to a negative LPARAM on 64-bit Windows
}

// x goes in the low 16 bits and y in the high 16, so each must fit a signed 16-bit value to
// survive. For (-5, 10) the low half is 0xFFFB and the result 0x000AFFFB; if x were not cut to 16
// bits first, its sign bits would overwrite y.
TEST(GestureFilterTest, PackPointKeepsSignedCoordinates) {
    struct Case {
        Point p;
        std::uint32_t packed;
    };
    const Case cases[] = {
        {{0, 0}, 0u},
        {{300, 200}, (200u << 16) | 300u},
        {{-5, 10}, (10u << 16) | 0xFFFBu},  // monitor left of the primary one
        {{1920, -1}, 0xFFFF0000u | 1920u},
    };
    for (const Case& c : cases) {
        const std::int32_t packed = PackPoint(c.p);
        EXPECT_EQ(static_cast<std::uint32_t>(packed), c.packed);
        // The cast to a signed 16-bit type restores the sign: 0xFFFB becomes -5 again, where a
        // plain mask would give 65531.
        EXPECT_EQ(static_cast<std::int16_t>(packed & 0xFFFF), c.p.x);
        // Shifted as unsigned, so that a negative packed value, such as the one for y = -1, brings
        // in zeros and not copies of the sign bit.
        EXPECT_EQ(static_cast<std::int16_t>((static_cast<std::uint32_t>(packed) >> 16) & 0xFFFF),
                  c.p.y);
    }
}

TEST(GestureFilterTest, GestureHeldFromSwallowedPressToRelease) {
    GestureFilter filter;
    EXPECT_FALSE(filter.GestureHeld());
    // A press that passes in full screen is not a gesture, so nothing is held although the button
    // is physically down.
    filter.OnEvent(Down(kM, 0, 0), kMiddleFull);
    EXPECT_FALSE(filter.GestureHeld());
    filter.OnEvent(Up(kM, 0, 0), kMiddleFull);
    filter.OnEvent(Down(kM, 0, 0), kMiddleCode);
    EXPECT_TRUE(filter.GestureHeld());
    filter.OnEvent(Move(300, 300), kMiddleCode);
    EXPECT_TRUE(filter.GestureHeld());
    // The button code is already cleared here, yet the release still ends the gesture; if it did
    // not, the filter would report a held gesture with no button down.
    filter.OnEvent(Up(kM, 300, 300), kNone);
    EXPECT_FALSE(filter.GestureHeld());
}

TEST(GestureFilterTest, ResetForgetsHistory) {
    GestureFilter filter;
    // Leaves both kinds of memory behind, a swallowed press and a reported Shift key. Each reset
    // clears one of them, so both are needed for a clean start.
    filter.OnEvent(Down(kM, 0, 0), kMiddleCode);
    filter.OnEvent(InputEvent::KeyDown(kVkLShift), kNone);
    filter.ResetMouse();
    filter.ResetKeys();
    // A hook installed afresh has no swallowed press, and the next Shift press is a press.
    EXPECT_FALSE(filter.OnEvent(Up(kM, 0, 0), kMiddleCode).swallow);
    // One report shows that the key was forgotten; had it been remembered, this second key-down
    // would count as auto-repeat and report nothing.
    EXPECT_EQ(filter.OnEvent(InputEvent::KeyDown(kVkLShift), kNone).reportCount, 1);
}

// Gestures resume: the library forgets a Shift key that the keyboard has up, so what it
// remembers never keeps the gesture button from the program.
TEST(GestureFilterTest, ConfirmKeysForgetsOnlyTheKeysThatAreUp) {
    GestureFilter filter;
    filter.OnEvent(InputEvent::KeyDown(kVkLShift), kMiddleCode);
    filter.OnEvent(InputEvent::KeyDown(kVkRShift), kMiddleCode);
    // Only the right key is given as down, so the left one is forgotten and the right one remains.
    // That is enough to keep the filter in its Shift state, and the next press passes.
    filter.ConfirmKeys(kRShiftHeld);
    EXPECT_TRUE(filter.ShiftReported());
    EXPECT_FALSE(filter.OnEvent(Down(kM, 0, 0), kMiddleCode).swallow);
    // Ends the passed press, so that the press at the end of the test starts from a released
    // button.
    filter.OnEvent(Up(kM, 0, 0), kMiddleCode);
    // With no key down the right Shift is forgotten too, and the same press that passed before is
    // now swallowed as a gesture.
    filter.ConfirmKeys(0);
    EXPECT_FALSE(filter.ShiftRemembered());
    EXPECT_TRUE(filter.OnEvent(Down(kM, 0, 0), kMiddleCode).swallow);
}

TEST(GestureFilterTest, FarCoordinatesDoNotOverflowDistance) {
    GestureFilter filter;
    // Each axis differs by 4,000,000,000, beyond a 32-bit int. Its square, 1.6e19, is beyond even
    // a signed 64-bit integer, so the comparison must not rely on squaring the raw differences
    // there. A wrapped result could look small and turn this stroke into a click.
    filter.OnEvent(Down(kM, -2000000000, -2000000000), kMiddleCode);
    const Decision d = filter.OnEvent(Up(kM, 2000000000, 2000000000), kMiddleCode);
    ASSERT_EQ(d.reportCount, 1);  // a stroke, no replay
    EXPECT_EQ(d.reports[0].wParam, 520);
}

// The program counts the reports it takes; the library those it posts.
TEST(ReportWatchTest, BusyOnceAReportWaitsUntakenForAWhile) {
    // One step of a watch's life: the number of reports taken so far, the tick count and, for Ask,
    // the expected answer. The busy value is not checked for Post.
    struct Call {
        enum { Post, Ask } what;
        std::uint32_t taken, now;
        bool busy;
    };
    struct Case {
        const char* name;
        std::vector<Call> calls;
    };
    // The first moment that counts as busy after a wait begins, because a wait of exactly
    // kBusyAfterMs is still tolerated. The cases therefore come in pairs, late - 1 and late.
    const std::uint32_t late = hookproto::kBusyAfterMs + 1;
    // What matters is that the taken count changes, not its size. In the third case two reports
    // are posted at 0 and one has been taken by 200, so the wait for the other runs from 200. In
    // the fourth the count is already 5 before the first post, and that does not hide the untaken
    // report.
    const Case cases[] = {
        {"nothing posted is never busy", {{Call::Ask, 0, 100000, false}}},
        {"a report waiting too long",
         {{Call::Post, 0, 0, false},
          {Call::Ask, 0, late - 1, false},
          {Call::Ask, 0, late, true},
          {Call::Ask, 1, late + 1, false}}},
        {"each report taken restarts the wait",
         {{Call::Post, 0, 0, false},
          {Call::Post, 0, 0, false},
          {Call::Ask, 1, 200, false},
          {Call::Ask, 1, 200 + late - 1, false},
          {Call::Ask, 1, 200 + late, true}}},
        {"reports from elsewhere taken too",
         {{Call::Ask, 5, 0, false}, {Call::Post, 5, 10, false}, {Call::Ask, 5, 10 + late, true}}},
        {"a report after an idle spell waits its full time",
         {{Call::Post, 0, 0, false},
          {Call::Ask, 1, 100, false},
          {Call::Post, 1, 10000, false},
          {Call::Ask, 1, 10000 + late - 1, false},
          {Call::Ask, 1, 10000 + late, true}}},
        // The user has the gesture button back a quarter of a second after the program stopped
        // taking its reports.
        {"busy after 250 ms",
         {{Call::Post, 0, 1000, false}, {Call::Ask, 0, 1250, false}, {Call::Ask, 0, 1251, true}}},
        {"tick count wrapping round",
         {{Call::Post, 0, 0xFFFFFF00u, false}, {Call::Ask, 0, 0xFFFFFF00u + late, true}}},
    };
    for (const Case& c : cases) {
        ReportWatch watch;
        for (const Call& call : c.calls) {
            if (call.what == Call::Post) {
                // Posted receives only the time, so Busy goes first to show the watch the taken
                // count as it stands before this report. Its answer is not needed here.
                watch.Busy(call.taken, call.now);
                watch.Posted(call.now);
            } else {
                EXPECT_EQ(watch.Busy(call.taken, call.now), call.busy)
                    << c.name << " at " << call.now;
            }
        }
    }
}

// Cases come in pairs around each limit: the last distance that is still a click, then one pixel
// more.
struct ScaledClickCase {
    std::uint32_t dpi;
    int moved;  // pixels to the right between press and release
    bool replayed;
};

// The click distance is the one of the monitor where the press was, in physical pixels: 20 at
// 100 %, 30 at 150 %, 40 at 200 %; the last press's distance, not the first one's.
TEST(GestureFilterScale, APressThatMovesNoFurtherThanTheScaledDistanceIsReplayed) {
    // The distance grows in proportion to DPI: 20 * 144 / 96 is 30 and 20 * 192 / 96 is 40. The
    // 144 case with 30 pixels follows presses at 96, so it fails if the filter holds on to an
    // earlier press's distance.
    const ScaledClickCase cases[] = {{96, 20, true},   {96, 21, false}, {144, 30, true},
                                     {144, 31, false}, {192, 40, true}, {192, 41, false},
                                     {96, 20, true}};
    // Shared by all cases on purpose, so that a distance left over from an earlier press would
    // show. Each case ends with its release, so no gesture is carried into the next one.
    GestureFilter filter;
    for (const ScaledClickCase& tc : cases) {
        InputEvent press = Down(kM, 100, 100);
        // The distance belongs to the press event and must be set before the filter sees it; the
        // move and the release are built without one and are measured against the press.
        press.clickDistance = hookproto::ClickDistanceForDpi(tc.dpi);
        filter.OnEvent(press, kMiddleCode);
        filter.OnEvent(Move(100 + tc.moved, 100), kMiddleCode);
        const Decision d = filter.OnEvent(Up(kM, 100 + tc.moved, 100), kMiddleCode);
        // Two reports are the release and the replay request; one is the release alone, which
        // makes it a stroke.
        EXPECT_EQ(d.reportCount, tc.replayed ? 2 : 1) << tc.moved << " at " << tc.dpi;
    }
}

}  // namespace
}  // namespace hookra
