#include "shell/tray_and_fading.h"

#include "shell/excluded_dialog.h"
#include "storage/settings_keys.h"

namespace quillo {

namespace {

bool FadingOn(const App& app) {
    return app.state.FadeMode == kFadeOn;
}

bool CanFade(const App& app) {
    return app.state.FadeMode >= kFirstFadingVersion;
}

// Milliseconds since `start` on the shared tick clock, as a signed 32-bit difference so that
// the tick count wrapping round does not end a fade early or late.
std::int32_t Elapsed(App& app, std::uint32_t start) {
    return static_cast<std::int32_t>(app.sys.clock.TickCount() - start);
}

std::uint8_t Alpha(std::int32_t value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

}  // namespace

void WMTrayIcon(App& app, int lParam) {
    MainWindow& form = app.ui.Form;
    if (lParam == kTrayLeftButtonDown && !form.IsVisible()) {
        form.ShowMainWindow();
        form.BringToForeground();
        if (FadingOn(app)) FadeIn(app);
    }
    if (lParam == kTrayRightButtonDown) {
        form.BringToForeground();
        ExcludeMenuItems(app);
        app.ui.PM.Popup(app.sys.cursor.Position());
    }
}

void AddTrayIcon(App& app) {
    app.TrayIconAdded = true;
    const std::uint32_t now = app.sys.clock.TickCount();
    if (app.sys.tray.Add()) {
        app.TrayRetry.pending = false;
        return;
    }
    app.TrayRetry.pending = true;
    app.TrayRetry.since = now;
    app.TrayRetry.last_try = now;
}

void TrayIconTick(App& app) {
    auto& retry = app.TrayRetry;
    if (!retry.pending) return;
    const std::uint32_t now = app.sys.clock.TickCount();
    if (now - retry.last_try < kTrayRetryEvery) return;
    if (now - retry.since > kTrayRetryFor) {
        retry.pending = false;  // the next "TaskbarCreated" tries again
        return;
    }
    retry.last_try = now;
    if (app.sys.tray.Add()) retry.pending = false;
}

void WMTaskbarCreated(App& app) {
    if (app.TrayIconAdded) AddTrayIcon(app);
}

void WMAnotherStart(App& app) {
    if (app.ui.Form.IsVisible()) {
        app.ui.Form.BringToForeground();
        return;
    }
    WMTrayIcon(app, kTrayLeftButtonDown);
}

bool InterceptMinimize(App& app, unsigned command) {
    // The low four bits of a system command are the system's own.
    if ((command & 0xFFF0u) != kSysCommandMinimize) return false;
    app.ui.Button4.PerformClick();
    return true;
}

// A fade nested inside a running fade-in (a Restore or a minimise handled while it pumps) ends
// after the outer one began, so when control returns the outer one finds its time up and ends
// at once with alpha 255.
void FadeIn(App& app) {
    std::int32_t elapsed = 0;
    const std::uint32_t start = app.sys.clock.TickCount();
    // List1 is disabled while a recording or a playback runs; the fade gives back what it found.
    const bool list_enabled = app.ui.List1.Enabled();
    app.ui.List1.SetEnabled(false);
    while (elapsed < kFadeTime) {
        app.ui.Form.SetAlpha(Alpha(elapsed * 255 / kFadeTime));
        app.sys.pump.Pump();
        elapsed = Elapsed(app, start);
    }
    app.ui.Form.SetAlpha(255);
    app.ui.List1.SetEnabled(list_enabled);
}

void FadeOut(App& app) {
    if (FadingOn(app)) {
        const bool list_enabled = app.ui.List1.Enabled();
        app.ui.List1.SetEnabled(false);
        std::int32_t elapsed = 0;
        const std::uint32_t start = app.sys.clock.TickCount();
        while (elapsed < kFadeTime) {
            app.ui.Form.SetAlpha(Alpha(255 - elapsed * 255 / kFadeTime));
            elapsed = Elapsed(app, start);
        }
        app.ui.Form.SetAlpha(0);
        app.ui.List1.SetEnabled(list_enabled);
    }
    app.ui.Form.HideMainWindow();
}

void Button4Click(App& app) {
    FadeOut(app);
}

void Restore1Click(App& app) {
    app.ui.Form.ShowMainWindow();
    app.ui.Form.BringToForeground();
    if (FadingOn(app)) FadeIn(app);
}

void Exit1Click(App& app) {
    app.state.Stopped = true;
    app.state.Playing = false;
    app.state.DraggingStart = false;
    app.ui.Form.Close();
}

void CheckBox2Click(App& app) {
    const bool on = app.ui.CheckBox2.Checked();
    if (on) {
        app.ui.Form.SetLayered(true);
        app.ui.Form.SetAlpha(app.state.Initialised ? 255 : 0);
        app.state.FadeMode = kFadeOn;
    } else {
        app.ui.Form.SetLayered(false);
        app.state.FadeMode = kFadeOff;
    }
    app.settings.WriteFlag(keys::kMain, keys::kFade, on);
}

void FadingSetupLayered(App& app) {
    if (CanFade(app)) {
        app.ui.Form.SetLayered(true);
        app.ui.Form.SetAlpha(0);
    } else {
        app.ui.CheckBox2.SetEnabled(false);
        app.ui.CheckBox2.SetChecked(false);
    }
}

void FadingSetupRead(App& app) {
    if (!CanFade(app)) return;
    const bool fade = app.settings.ReadFlag(keys::kMain, keys::kFade, false);
    app.ui.CheckBox2.SetChecked(fade);
    if (!fade) {
        app.ui.Form.SetLayered(false);
        app.state.FadeMode = kFadeOff;
    }
}

}  // namespace quillo
