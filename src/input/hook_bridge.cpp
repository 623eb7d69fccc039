#include "input/hook_bridge.h"

#include "core/lost_release.h"
#include "hookra/hook_protocol.h"
#include "input/hook_watch.h"
#include "storage/settings_keys.h"

namespace quillo {

namespace {

constexpr std::int32_t kReleaseFlag = static_cast<std::int32_t>(0x80000000u);

struct ButtonMessages {
    std::uint32_t down, nc_down, up, nc_up;
};

// The non-client message of a mouse button lies this far below its client message
// (WM_NCLBUTTONDOWN = WM_LBUTTONDOWN - 0x160, and alike for every button).
constexpr std::int32_t kNonClientOffset = 0x160;

constexpr ButtonMessages Messages(std::int32_t down, std::int32_t up) {
    return {static_cast<std::uint32_t>(down), static_cast<std::uint32_t>(down - kNonClientOffset),
            static_cast<std::uint32_t>(up), static_cast<std::uint32_t>(up - kNonClientOffset)};
}

constexpr ButtonMessages kButtons[] = {
    Messages(hookproto::kLeftDown, hookproto::kLeftUp),
    Messages(hookproto::kMiddleDown, hookproto::kMiddleUp),
    Messages(hookproto::kRightDown, hookproto::kRightUp),
};
static_assert(kButtons[0].nc_down == 161 && kButtons[1].nc_up == 168 && kButtons[2].nc_down == 164,
              "WM_NCLBUTTONDOWN, WM_NCMBUTTONUP, WM_NCRBUTTONDOWN");

// The code of the chosen gesture button, 0 while none is chosen.
std::uint8_t ChosenButtonCode(const App& app) {
    for (std::uint8_t code = 1; code <= 3; ++code) {
        if (app.GestureButton.DownMsg == kButtons[code - 1].down) return code;
    }
    return 0;
}

MouseButton ReplayedButton(std::int32_t request) {
    if (request == hookproto::kReplayLeft) return MouseButton::Left;
    if (request == hookproto::kReplayMiddle) return MouseButton::Middle;
    return MouseButton::Right;
}

bool IsPressReport(std::int32_t wParam) {
    return wParam == hookproto::kLeftDown || wParam == hookproto::kMiddleDown ||
           wParam == hookproto::kRightDown;
}

bool IsReleaseReport(std::int32_t wParam) {
    return wParam == hookproto::kLeftUp || wParam == hookproto::kMiddleUp ||
           wParam == hookproto::kRightUp;
}

// The screen point packed into a report's lParam, as in mouse messages (signed 16-bit halves).
Point UnpackPoint(std::int32_t lParam) {
    const auto packed = static_cast<std::uint32_t>(lParam);
    return {static_cast<std::int16_t>(packed & 0xFFFFu),
            static_cast<std::int16_t>((packed >> 16) & 0xFFFFu)};
}

}  // namespace

void SelectGestureButton(App& app, std::int32_t code) {
    if (code >= 1 && code <= 3) {
        const ButtonMessages& m = kButtons[code - 1];
        app.GestureButton.DownMsg = m.down;
        app.GestureButton.NcDownMsg = m.nc_down;
        app.GestureButton.UpMsg = m.up;
        app.GestureButton.NcUpMsg = m.nc_up;
        // While gestures are off the library must leave the button to the user: it learns of
        // the button only while "Use mouse button" is on.
        if (app.ui.UseMouse.Checked()) app.sys.hooks.SetButtonCode(static_cast<std::uint8_t>(code));
    }
    app.sys.pump.Pump();
}

void BounceForeground(App& app, WindowId via) {
    app.BouncedForeground = app.sys.desktop.Foreground();
    app.sys.desktop.SetForeground(via);
    app.sys.desktop.SetForeground(app.BouncedForeground);
    app.sys.pump.Pump();
}

void WMHookEvent(App& app, std::int32_t wParam, std::int32_t lParam) {
    WMHookEvent(app, wParam, lParam, app.sys.clock.TickCount());
}

void WMHookEvent(App& app, std::int32_t wParam, std::int32_t lParam, std::uint32_t posted_at) {
    MainControls& ui = app.ui;
    SessionState& s = app.state;
    // The library passes the gesture button through while its reports wait untaken.
    app.sys.hooks.ReportTaken();
    // The library reports the presses and releases it swallows, whatever the settings of now.
    if (IsPressReport(wParam)) app.PressHeld = true;
    if (IsReleaseReport(wParam)) app.PressHeld = false;
    if (wParam == hookproto::kGestureLost) {
        // The held press's release never came: the library has forgotten the press already.
        // The stroke it began launches nothing; the new press is reported next.
        app.PressHeld = false;
        LoseStroke(app);
        return;
    }
    // The pumps of this handler leave later reports waiting, so they take effect after this
    // one, in their order, also when several queued up while the thread was busy. Only the
    // recognition that a press starts takes them, one per pass.
    ReportHold hold(app.sys.pump, true);
    // Which button's release ends a stroke is the gesture button of when the report is taken:
    // another chosen in one of this handler's pumps must not leave the stroke running.
    const auto gesture_up = app.GestureButton.UpMsg, gesture_nc_up = app.GestureButton.NcUpMsg;
    const bool was_on = ui.UseMouse.Checked();
    const bool was_recording = app.Recording;
    const auto message = static_cast<std::uint32_t>(wParam);
    const bool stroke_release = (message == gesture_up || message == gesture_nc_up) && was_on &&
                                !s.Stopped && !was_recording;
    // From here the stroke's release is in hand, also while this handler pumps.
    class InHand {
    public:
        InHand(bool& flag, bool on) : flag_(flag), before_(flag) { flag_ = flag_ || on; }
        ~InHand() { flag_ = before_; }
        InHand(const InHand&) = delete;
        InHand& operator=(const InHand&) = delete;

    private:
        bool& flag_;
        bool before_;
    } in_hand(app.ReleaseInHand, stroke_release);

    // Replay a plain click of the gesture button that the library held back, where the user
    // made it. One that waited too long is dropped: the window under it may have changed, and
    // the library no longer holds the button's presses behind it. So is one whose button the
    // user holds down again where the windows see it (a press the library let through, Shift
    // held): the click would land in the middle of that press.
    const bool fresh = app.sys.clock.TickCount() - posted_at <= hookproto::kReplayStaleMs;
    const bool replay = wParam >= hookproto::kReplayLeft && wParam <= hookproto::kReplayRight;
    if (ui.UseMouse.Checked() && replay && fresh &&
        !app.sys.desktop.ButtonHeld(ReplayedButton(wParam))) {
        MouseButton button = ReplayedButton(wParam);
        app.sys.hooks.SetButtonCode(0);
        app.sys.desktop.SynthesiseClick(button, UnpackPoint(lParam));
        BounceForeground(app, button == MouseButton::Middle ? app.sys.desktop.ApplicationWindow()
                                                            : app.sys.desktop.DesktopWindow());
        // The bounce pumps, and the user may have chosen another gesture button meanwhile: the
        // library watches the one chosen now, not the one just replayed. Gestures switched off
        // or suspended meanwhile leave the button to the user.
        if (ui.UseMouse.Checked() && !s.Suspended) {
            app.sys.hooks.SetButtonCode(ChosenButtonCode(app));
        }
    }

    app.sys.pump.Pump();

    const bool shift = wParam == hookproto::kShiftKey;
    const bool released = (lParam & kReleaseFlag) != 0;
    if (shift && released && s.Suspended) {
        s.Suspended = false;
        app.SuspendedByShift = false;
        ui.UseMouse.SetChecked(true);
        return;
    }
    if (shift && !released && ui.UseMouse.Checked()) {
        s.Suspended = true;
        app.SuspendedByShift = true;
        ui.UseMouse.SetChecked(false);
        return;
    }
    // Only a recognition waits for the gesture's end; a recording runs with Stopped false too,
    // and a flag set then would end the user's next gesture at its first pass.
    if (message == gesture_up || message == gesture_nc_up) {
        if (was_on && !s.Stopped && !was_recording) {
            BounceForeground(app, app.sys.desktop.DesktopWindow());
            s.GestureEnded = true;
        }
        return;
    }
    if (!ui.UseMouse.Checked()) return;

    if ((message == app.GestureButton.DownMsg || message == app.GestureButton.NcDownMsg) &&
        ui.Button1.Enabled()) {
        s.Stopped = true;
        app.sys.pump.Pump();
        ReportHold recognition_takes_reports(app.sys.pump, false);
        app.StrokeFromPress = true;
        ui.Button1.PerformClick();
        app.StrokeFromPress = false;
    }
}

void UseMouseClick(App& app) {
    MainControls& ui = app.ui;
    if (!ui.UseMouse.Checked()) {
        // Switched off or suspended (Shift, a full-screen window): a stroke being drawn is over.
        HideTrail(app);
        app.sys.hooks.UnInstallHook();
        app.sys.hooks.SetButtonCode(0);  // the button is the user's again
        return;
    }
    app.sys.hooks.InstallHook();
    // Switched on, gestures are on: a suspension found earlier is over (a full-screen window
    // still in front suspends them again at the next tick), so the flag never hides an active
    // gesture button.
    app.state.Suspended = false;
    app.SuspendedByShift = false;
    // The choice takes effect before it is saved: a settings file that refuses the write
    // leaves gestures working for this run.
    if (ui.UseLeft.Checked()) {
        SelectGestureButton(app, 1);
    } else if (ui.UseMiddle.Checked()) {
        SelectGestureButton(app, 2);
    } else if (ui.UseRight.Checked()) {
        SelectGestureButton(app, 3);
    }
    app.settings.WriteFlag(keys::kMain, keys::kUseMouse, true);
}

// As above: the gesture button first, then "MB".
void UseLeftClick(App& app) {
    SelectGestureButton(app, 1);
    app.settings.WriteNumber(keys::kMain, keys::kMouseButton, 1);
}

void UseMiddleClick(App& app) {
    SelectGestureButton(app, 2);
    app.settings.WriteNumber(keys::kMain, keys::kMouseButton, 2);
}

void UseRightClick(App& app) {
    SelectGestureButton(app, 3);
    // Whatever the recogniser was doing, the click leaves it stopped. A recording (Button1
    // disabled) is left alone: its loop ends only by its own keys.
    if (app.ui.Button1.Enabled()) {
        app.state.Stopped = false;
        app.ui.Button1.PerformClick();
    }
    app.settings.WriteNumber(keys::kMain, keys::kMouseButton, 3);
}

void Timer2Timer(App& app) {
    MainControls& ui = app.ui;
    SessionState& s = app.state;
    app.sys.pump.Pump();
    WatchHooks(app);
    if (!ui.UseMouse.Checked() && !s.Suspended) return;
    // A Shift release that never arrived (a secure desktop, another hook) must not suspend
    // gestures for good: Shift found up ends the suspension it began.
    if (app.SuspendedByShift && !app.sys.desktop.ShiftDown()) app.SuspendedByShift = false;

    // A topmost window whose client area covers its monitor exactly, whichever monitor that is
    // and whatever its scale.
    const ForegroundInfo front = app.sys.desktop.ForegroundDetails();
    if (front.topmost && front.client.Width() > 0 &&
        front.client == app.sys.desktop.ForegroundMonitor()) {
        s.Suspended = true;
        ui.UseMouse.SetChecked(false);
        app.sys.hooks.SetFullScreen(1);
        return;
    }
    // A suspension that Shift began lasts while Shift is held.
    if (s.Suspended && !app.SuspendedByShift) {
        s.Suspended = false;
        ui.UseMouse.SetChecked(true);
    }
    // No full-screen window in front: the library must pass nothing through unseen, also when
    // a Shift release ended the full-screen suspension before the window went away.
    app.sys.hooks.SetFullScreen(0);
}

}  // namespace quillo
