// The hook library's side: the program's requests carried out in the library, each event of the
// user's through the real GestureFilter and ReportWatch, the owner of a press by the rules, the
// Shift keys, and the clicks the program replays through the library.
#include <algorithm>

#include "core/lost_release.h"
#include "input/excluded_range.h"
#include "input/hook_watch.h"
#include "program.h"

namespace quillo::sim {

const char* ReportName(std::int32_t wParam, std::int32_t lParam) {
    switch (wParam) {
        case hookproto::kLeftDown:
            return "left press";
        case hookproto::kLeftUp:
            return "left release";
        case hookproto::kMiddleDown:
            return "middle press";
        case hookproto::kMiddleUp:
            return "middle release";
        case hookproto::kRightDown:
            return "right press";
        case hookproto::kRightUp:
            return "right release";
        case hookproto::kReplayLeft:
            return "replay left click";
        case hookproto::kReplayMiddle:
            return "replay middle click";
        case hookproto::kReplayRight:
            return "replay right click";
        case hookproto::kShiftKey:
            return lParam < 0 ? "Shift up" : "Shift down";
        default:
            return "?";
    }
}

const char* const kRawInputNames[kRawInputs] = {"left press",
                                                "left release",
                                                "middle press",
                                                "middle release",
                                                "right press",
                                                "right release",
                                                "a key other than Shift",
                                                "the script engine types Shift",
                                                "Left Shift down",
                                                "Left Shift up",
                                                "Left Shift up, unseen by the hook",
                                                "Right Shift down",
                                                "Right Shift up",
                                                "the gesture button let go, unseen by the hooks",
                                                "Windows drops the mouse hook",
                                                "the machine sleeps and resumes"};

// The program's requests to the library take effect before the next event (the library's
// thread carries them out while the program waits).
void Program::SyncHooks() {
    const std::vector<std::string>& calls = sys_.hooks.calls;
    for (; hook_.calls_seen < calls.size(); ++hook_.calls_seen) {
        const std::string& call = calls[hook_.calls_seen];
        if (call == "InstallHook") {
            hook_.draining = false;
            if (!hook_.mouse) {
                unseen_held_ = {};
                hook_.filter.ResetMouse();
                busy_.replay = -1;  // a new hook holds nothing back
            }
            if (!hook_.keyboard) {
                hook_.filter.ResetKeys();
            } else {
                hook_.filter.ConfirmKeys(hook_.keys_down);
            }
            hook_.mouse = hook_.keyboard = true;
        } else if (call == "UnInstallHook") {
            // A gesture held keeps the mouse hook until its release.
            if (hook_.mouse && hook_.filter.GestureHeld()) {
                hook_.draining = true;
            } else {
                hook_.mouse = hook_.draining = false;
            }
        } else if (call == "UnInstallHookKB") {
            hook_.keyboard = false;
            // Shutting down, the library stops waiting for a held gesture's release: the
            // window under the cursor then gets that release alone, as it would once the
            // process has ended.
            if (hook_.draining) {
                hook_.mouse = hook_.draining = false;
                for (std::size_t k = 0; k < user_held_.size(); ++k) {
                    if (user_held_[k] && !app_held_[k]) release_left_alone_[k] = true;
                }
            }
        } else if (call == "ReinstallHooks") {
            Print(depth_, "(the library puts its hooks in again)");
            // Out and in again, keeping what the filter holds: a dropped hook is back.
            if (hook_.mouse) hook_.mouse_dropped = false;
            ++reinstalls_;
            const HookSighting& seen = sys_.hooks.sighting;
            seen_at_reinstall_ = LaterTick(seen.mouse_seen, seen.keyboard_seen);
        } else if (call == "ForgetHeldPress") {
            Print(depth_, "(the library forgets the held press)");
            unseen_held_ = {};
            hook_.filter.ResetMouse();
            busy_.replay = -1;
            if (hook_.draining) hook_.mouse = hook_.draining = false;
        }
    }
}

// A mouse hook that Windows dropped is back after the first timer tick that finds input it never
// saw, while gestures are on; unless the hooks have seen nothing since they were last put in
// again (input then goes to a window the hooks cannot see, not to a dropped hook). Gestures must
// be on before the tick and after it: a tick that ends a suspension (the full-screen window
// gone) has looked while gestures were still suspended, and the next tick puts the hook back.
void Program::CheckDroppedHookBack(bool on_before) {
    SyncHooks();
    const HookSighting seen = sys_.hooks.Sighting();
    const bool seen_since = reinstalls_ == 0 ||
                            LaterTick(seen.mouse_seen, seen.keyboard_seen) != seen_at_reinstall_;
    if (on_before && controls_.UseMouse.Checked() && hook_.mouse && hook_.mouse_dropped &&
        InputUnseen(seen) && seen_since) {
        Fail("a timer tick found input the hooks never saw and left the dropped mouse hook out");
    }
}

// One event through the library; returns whether it was swallowed. Its reports are posted.
bool Program::Feed(const hookra::InputEvent& event) {
    SyncHooks();
    const bool key =
        event.kind == hookra::InputKind::KeyDown || event.kind == hookra::InputKind::KeyUp;
    // The system takes every input; the hooks see what reaches a hook that is in.
    sys_.hooks.sighting.last_input = clock_.now;
    if (key ? !hook_.keyboard : (!hook_.mouse || hook_.mouse_dropped)) return false;
    (key ? sys_.hooks.sighting.keyboard_seen : sys_.hooks.sighting.mouse_seen) = clock_.now;
    SeenByLibrary();
    if (event.kind == hookra::InputKind::ButtonDown && event.replayTagged &&
        static_cast<int>(event.button) - 1 == busy_.replay) {
        busy_.replay = -1;  // the replayed click has come through
    }
    hookra::HookSettings settings;
    settings.now = clock_.now;
    if (hook_.filter.ShiftRemembered()) settings.shiftKeysDown = hook_.keys_down;
    const bool window = sys_.hooks.main_window != 0;
    settings.buttonCode = window ? sys_.hooks.button_code : 0;
    settings.fullScreen = sys_.hooks.full_screen != 0;
    settings.programBusy = hook_.watch.Busy(sys_.hooks.reports_taken, settings.now);
    if (!key && hook_.draining) settings.buttonCode = 0;
    // At a press of the gesture button the library looks up the window under the pointer in
    // the excluded range, as the program last wrote it, and the window in front now.
    if (event.kind == hookra::InputKind::ButtonDown && !event.replayTagged &&
        settings.buttonCode == static_cast<std::uint8_t>(event.button)) {
        settings.excludedProgram = LibraryExcludes(event.pt);
    }
    const hookra::Decision decision = hook_.filter.OnEvent(event, settings);
    if (!key && hook_.draining) {
        if (!hook_.filter.GestureHeld()) hook_.mouse = hook_.draining = false;
        return decision.swallow;
    }
    for (int i = 0; window && i < decision.reportCount; ++i) {
        const hookra::Report& r = decision.reports[static_cast<std::size_t>(i)];
        reports_.push_back({r.wParam, r.lParam, settings.now});
        hook_.watch.Posted(settings.now);
        if (busy_.posted++ == busy_.seen_taken) busy_.since = settings.now;
        if (r.wParam >= hookproto::kReplayLeft && r.wParam <= hookproto::kReplayRight) {
            busy_.replay = r.wParam - hookproto::kReplayLeft;
            busy_.replay_asked_at = settings.now;
        }
    }
    return decision.swallow;
}

// A press or release of the user's, and what the application under the cursor receives.
void Program::UserButton(hookra::MouseButton b, bool press) {
    const hookra::Point at = HookPoint(cursor_.position);
    const int k = ButtonIndex(b);
    // A button is pressed when it is up and released when it is down.
    if (user_held_[k] == press) return;
    // What the program asked of the library before this event is done first: a shutdown's
    // unhooking judges by the buttons held until now.
    SyncHooks();
    user_held_[k] = press;
    const Owner owner = press ? PressOwner(b) : Owner::Either;
    if (press && (at.x < 0 || at.y < 0)) ++g_action_count.presses_off_primary;
    if (press && sys_.screen.DpiAt(cursor_.position) > 96) ++g_action_count.scaled_presses;
    const bool busy = press && ModelBusy();
    if (busy) Print(depth_ - 1, "(a report has waited untaken for over 250 ms)");
    const bool swallowed =
        Feed(press ? hookra::InputEvent::Press(b, at) : hookra::InputEvent::Release(b, at));
    const TopWindow* under = WindowAt(cursor_.position);
    if (owner == Owner::User && swallowed && controls_.UseMouse.Checked() &&
        model_full_screen_ == Known::Yes) {
        Fail("a press of the gesture button %d was held back while the last timer tick found a "
             "full-screen window in front",
             k + 1);
    }
    if (owner == Owner::User && swallowed && under && ModelLists(*under)) {
        Fail("a press of the gesture button %d in a window of %s, an excluded program, was "
             "held back",
             k + 1, under->name.c_str());
    }
    if (owner == Owner::User && swallowed) {
        Fail(busy ? "a press of the gesture button %d was held back while the program has "
                    "left a report untaken for more than 250 ms"
                  : "a press of button %d was held back while gestures are off",
             k + 1);
    }
    if (owner == Owner::Program && !swallowed) {
        Fail("a press of the gesture button %d reached the application while gestures are on%s",
             k + 1, busy ? " (the program is busy, but a replay of it is due)" : "");
    }
    gesture_[k] = press && swallowed;
    if (press) unseen_held_[k] = false;
    if (!swallowed) ApplicationReceives(k, press, "the user's");
}

// A press of the gesture button is the program's while gestures are on, nothing suspends
// them, no Shift key is down, no other gesture is held and the program has taken every
// report; with gestures off every press is the user's.
Program::Owner Program::PressOwner(hookra::MouseButton b) {
    SyncHooks();
    MemoryControls& c = controls_;
    if (!c.UseMouse.Checked()) return Owner::User;  // off, or suspended: the box shows it
    const int chosen = c.UseLeft.Checked()     ? 1
                       : c.UseMiddle.Checked() ? 2
                       : c.UseRight.Checked()  ? 3
                                               : 0;
    // A gesture held, or one the library still believes held (its release went unseen), of
    // another button: the library lets this press through. A new press of the same button is a
    // new gesture.
    bool gesture = std::find(gesture_.begin(), gesture_.end(), true) != gesture_.end();
    for (int k = 0; k < 3; ++k) {
        if (unseen_held_[k] && k != ButtonIndex(b)) gesture = true;
    }
    const bool program_s = chosen == static_cast<int>(b) && hook_.mouse && !hook_.mouse_dropped &&
                           !hook_.draining &&
                           sys_.hooks.main_window != 0 &&
                           replays_ == 0 && hook_.keys_down == 0 && !gesture;
    if (!program_s) return Owner::Either;
    // A full-screen window in front, as the last timer tick found it: the library lets the
    // press through.
    if (model_full_screen_ != Known::No) {
        return model_full_screen_ == Known::Yes ? Owner::User : Owner::Either;
    }
    // In a window of a program the user excluded, the button is that program's.
    if (const TopWindow* under = WindowAt(cursor_.position); under && ModelLists(*under)) {
        ++g_action_count.presses_in_excluded;
        return ExcludedViewCurrent() ? Owner::User : Owner::Either;
    }
    // The library knows the windows as the program last looked at them: until it looks again
    // after a change of the desktop (a window come up over a listed one, say), a press may fall
    // where it last saw a listed program's window.
    if (!ExcludedViewCurrent()) {
        for (const TopWindow& w : desktop_.windows) {
            if (w.bounds.Contains(cursor_.position) && ModelLists(w)) return Owner::Either;
        }
    }
    // A program that leaves its reports untaken would act on the press late or never: the
    // press is the user's then, unless a click of this button is still to be replayed (the
    // press waits behind it).
    const bool replay_due =
        busy_.replay == static_cast<int>(b) - 1 && clock_.now - busy_.replay_asked_at <= 2000 + 250;
    return ModelBusy() && !replay_due ? Owner::User : Owner::Program;
}

void Program::SeenByLibrary() {
    if (busy_.seen_taken == busy_.taken) return;
    busy_.seen_taken = busy_.taken;
    busy_.since = clock_.now;
}

bool Program::ModelBusy() {
    SeenByLibrary();
    return busy_.posted != busy_.taken && clock_.now - busy_.since > 250;
}

// The application sees each button's presses and releases in pairs, in the user's order.
void Program::ApplicationReceives(int k, bool press, const char* whose) {
    if (press && app_held_[k]) {
        Fail("%s press of button %d reached the application while it held one", whose, k + 1);
    }
    if (!press && !app_held_[k] && release_left_alone_[k]) {
        release_left_alone_[k] = false;
        return;
    }
    if (!press && !app_held_[k]) {
        Fail("%s release of button %d reached the application without its press", whose, k + 1);
    }
    app_held_[k] = press;
}

void Program::UserKey(std::uint32_t vk, bool down, bool script) {
    Feed(down ? hookra::InputEvent::KeyDown(vk, script) : hookra::InputEvent::KeyUp(vk, script));
}

void Program::UserInput(RawInput input) {
    constexpr std::uint32_t kVkShift = 0x10, kVkLShift = 0xA0, kVkRShift = 0xA1;
    using hookra::MouseButton;
    switch (input) {
        case RawInput::LeftPress:
            UserButton(MouseButton::Left, true);
            break;
        case RawInput::LeftRelease:
            UserButton(MouseButton::Left, false);
            break;
        case RawInput::MiddlePress:
            UserButton(MouseButton::Middle, true);
            break;
        case RawInput::MiddleRelease:
            UserButton(MouseButton::Middle, false);
            break;
        case RawInput::RightPress:
            UserButton(MouseButton::Right, true);
            break;
        case RawInput::RightRelease:
            UserButton(MouseButton::Right, false);
            break;
        case RawInput::OtherKey:
            UserKey('A', true);
            UserKey('A', false);
            break;
        case RawInput::ScriptShift:
            UserKey(kVkShift, true, true);
            UserKey(kVkShift, false, true);
            break;
        case RawInput::LeftShiftDown:
        case RawInput::RightShiftDown: {
            const bool left = input == RawInput::LeftShiftDown;
            UserKey(left ? kVkLShift : kVkRShift, true);
            hook_.keys_down |= hookra::kShiftBit | (left ? hookra::kLShiftBit : hookra::kRShiftBit);
            break;
        }
        case RawInput::GestureReleaseUnseen:
            for (int k = 0; k < 3; ++k) {
                if (!user_held_[k] || !gesture_[k]) continue;
                user_held_[k] = gesture_[k] = false;
                unseen_held_[k] = true;
                sys_.hooks.sighting.last_input = clock_.now;
                break;
            }
            break;
        case RawInput::MouseHookDropped:
            // Not while a press is swallowed: its release would reach the window alone, which
            // is Windows' doing, not the program's. (The hook the program put in last is the
            // one dropped: its requests are carried out first.)
            SyncHooks();
            if (hook_.mouse && std::find(gesture_.begin(), gesture_.end(), true) == gesture_.end())
                hook_.mouse_dropped = true;
            break;
        case RawInput::SleepAndResume:
            // A button held goes up while the machine is away (on the lock screen, asleep): no
            // hook and no window sees that release.
            for (int k = 0; k < 3; ++k) {
                if (!user_held_[k]) continue;
                if (gesture_[k]) unseen_held_[k] = true;
                user_held_[k] = gesture_[k] = app_held_[k] = false;
                sys_.hooks.sighting.last_input = clock_.now;
            }
            StrokeLostNow("the session was left");
            Do([&] { SessionLeft(app_); });
            clock_.now += 5000;
            Do([&] { HooksMayBeGone(app_); });
            break;
        case RawInput::LeftShiftUp:
        case RawInput::RightShiftUp:
        case RawInput::LeftShiftUpUnseen: {
            const bool left = input != RawInput::RightShiftUp;
            const std::uint8_t bit = left ? hookra::kLShiftBit : hookra::kRShiftBit;
            if ((hook_.keys_down & bit) == 0) break;  // a key that is up is not released
            // The keyboard's state changes after the hooks have run.
            if (input != RawInput::LeftShiftUpUnseen) UserKey(left ? kVkLShift : kVkRShift, false);
            hook_.keys_down &= static_cast<std::uint8_t>(~bit);
            if ((hook_.keys_down & (hookra::kLShiftBit | hookra::kRShiftBit)) == 0)
                hook_.keys_down = 0;
            break;
        }
    }
    desktop_.shift_down = hook_.keys_down != 0;
}

// A click the program replays: one per request it takes, where the press was, and through
// the library at once as injected input.
void Program::Replayed(MouseButton button, Point at) {
    if (replays_ == 0) Fail("a click was replayed outside a replay request");
    if (++replayed_ > 1) Fail("one replay request was replayed %d times", replayed_);
    const int requested = replay_request_.wParam - hookproto::kReplayLeft;
    const int k = button == MouseButton::Left ? 0 : button == MouseButton::Middle ? 1 : 2;
    const auto packed = static_cast<std::uint32_t>(replay_request_.lParam);
    const Point press{static_cast<std::int16_t>(packed & 0xFFFFu),
                      static_cast<std::int16_t>(packed >> 16)};
    if (k != requested || at.x != press.x || at.y != press.y) {
        Fail("button %d replayed at (%d, %d); the request was button %d at (%d, %d)", k + 1, at.x,
             at.y, requested + 1, press.x, press.y);
    }
    const auto b = static_cast<hookra::MouseButton>(k + 1);
    ApplicationReceives(k, true, "a replayed");
    if (Feed(hookra::InputEvent::Press(b, HookPoint(at), true)))
        Fail("a replayed press was swallowed");
    ApplicationReceives(k, false, "a replayed");
    if (Feed(hookra::InputEvent::Release(b, HookPoint(at), true)))
        Fail("a replayed release was swallowed");
}

}  // namespace quillo::sim
