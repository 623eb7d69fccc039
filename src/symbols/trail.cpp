#include "symbols/trail.h"

#include "commands/command_text.h"
#include "model/direction.h"
#include "storage/settings_keys.h"

namespace quillo {

namespace {

// The window is updated with new segments at most this often: a display shows 60 frames a
// second, and a mouse reports up to 1000 moves. A change of colour or label shows at once.
// (The tick count advances in steps of about 15.6 ms on Windows: 15 lets every step through.)
constexpr std::uint32_t kFrameMs = 15;

// Gestures are not being drawn now: switched off, suspended, or the program is closing.
bool GesturesAway(const App& app) {
    return !app.TrailOn || app.state.Suspended || !app.ui.UseMouse.Checked() || app.Closing;
}

}  // namespace

void TrailStart(App& app, bool from_press) {
    auto& t = app.Trail;
    HideTrail(app);
    t.path.Clear();
    t.path.Add(app.state.AnchorPos);
    t.following = from_press;
    t.complete = false;
    t.label_of = -1;
    t.label_from.clear();
    t.label.clear();
}

void TrailFollow(App& app, int best) {
    auto& t = app.Trail;
    if (!t.following) return;
    if (GesturesAway(app)) {
        // A stroke that Shift or a full-screen window interrupted shows nothing more.
        HideTrail(app);
        return;
    }
    t.path.Add(app.state.CursorPos);
    if (!t.shown) {
        // A press that has not left the click distance is still a click: no trail.
        const Point press = t.path.Points()[0];
        const Point now = app.state.CursorPos;
        const float dx = static_cast<float>(now.x - press.x);
        const float dy = static_cast<float>(press.y - now.y);
        if (!IsStep(dx, dy, StepDistanceForDpi(app.sys.screen.DpiAt(press)))) return;
        t.shown = true;
        t.path.MarkAllNew();
    }

    const bool fires = best >= 0 && !app.table.Commands[best].empty();
    bool restyled = false;  // colour or label changed: shown at once
    if (fires != t.complete) {
        // The whole trail changes colour.
        t.complete = fires;
        t.path.MarkAllNew();
        restyled = true;
    }
    // A command bound anew while the stroke is drawn is named anew.
    const int label_of = fires ? best : -1;
    if (label_of != t.label_of || (fires && app.table.Commands[best] != t.label_from)) {
        t.label_of = label_of;
        t.label_from = fires ? app.table.Commands[best] : std::string();
        t.label = fires ? CommandLabel(t.label_from) : std::string();
        restyled = true;
    }
    const bool first = t.path.Drawn() == 0;
    if (!restyled && t.path.Drawn() == t.path.Count()) return;  // nothing new
    // New segments alone, so soon after the last update, wait for the next frame.
    const std::uint32_t now = app.sys.clock.TickCount();
    if (!restyled && !first && now - t.updated_at < kFrameMs) return;
    t.updated_at = now;

    TrailFrame frame;
    frame.points = t.path.Points();
    frame.count = t.path.Count();
    frame.drawn = t.path.Drawn();
    frame.complete = t.complete;
    frame.label = t.label;
    app.sys.trail.Show(frame);
    t.path.MarkDrawn();
}

void CheckBox3Click(App& app) {
    const bool on = app.ui.CheckBox3.Checked();
    // Start-up sets the box to the setting it read: that is no change to write.
    if (on == app.TrailOn) return;
    app.TrailOn = on;
    if (!on) HideTrail(app);
    app.settings.WriteNumber(keys::kMain, keys::kTrail, on ? 1 : 0);
}

void TrailSetupRead(App& app) {
    app.TrailOn = app.settings.ReadText(keys::kMain, keys::kTrail, "1") != "0";
    app.ui.CheckBox3.SetChecked(app.TrailOn);
}

}  // namespace quillo
