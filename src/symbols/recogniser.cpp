#include "symbols/recogniser.h"

#include "commands/command_text.h"
#include "commands/launcher.h"
#include "core/lost_release.h"
#include "core/recogniser_state.h"
#include "core/texts.h"
#include "model/direction.h"
#include "symbols/pointer_walk.h"
#include "symbols/symbol_view.h"
#include "symbols/trail.h"

namespace quillo {

namespace {

constexpr std::uint32_t kPassPauseMs = 10;

void ClearProgress(App& app) {
    for (int i = 0; i < app.table.Count; ++i) app.Progress[i] = 0;
}

// Whether a measured direction matches slot k of symbol i. A symbol of kMaxDirections
// directions has no slot past its end; that slot matches nothing.
bool SlotMatches(const SymbolTable& table, int i, std::int32_t k, std::int32_t measured) {
    return k >= 0 && k < kMaxDirections && DirectionMatches(table.Directions[i][k], measured);
}

// The recognition ends by a click of Button1, as the user's would. Only while it still runs: a
// click after something else stopped it (a recording started and ended in a pump) would start
// a new one that nobody asked for.
void StopIfRunning(App& app) {
    if (!app.state.Stopped) app.ui.Button1.PerformClick();
}

// One pass of the loop; false when the recognition has ended inside it.
bool Pass(App& app) {
    SessionState& st = app.state;
    // A stroke whose release went where the hooks cannot see ends within a few passes.
    if (app.PressedStroke && !st.GestureEnded && InputUnseen(app.sys.hooks.Sighting())) {
        LoseStroke(app);
    }
    FollowPointer(app);

    const int best = SelectLongestComplete(app);
    const bool fires = best >= 0 && !app.table.Commands[best].empty() && !app.StrokeLost;
    // The trail goes at the release. A script command is handed to its engine first, which
    // takes no time, so that it starts as soon as without the trail; a file or program, whose
    // start may take a while, waits for the trail to go.
    if (!st.GestureEnded) {
        TrailFollow(app, best);
    } else if (!fires || !IsScriptCommand(app.table.Commands[best])) {
        HideTrail(app);
    }
    if (fires && st.GestureEnded) {
        // The next report (a new press, say) waits until this gesture's command has started.
        ReportHold hold(app.sys.pump, true);
        st.GestureEnded = false;
        ClearProgress(app);
        app.ui.List1.SetItemIndex(best);
        app.ui.List2.SetItemIndex(best);
        LaunchCommand(app, best, HideTrail);
        DrawSymbol(app);
        StopIfRunning(app);
        return false;
    }
    if (st.GestureEnded) {
        // Released without a symbol that can fire, or the release was lost: give up.
        ReportHold hold(app.sys.pump, true);
        app.sys.pump.Pump();
        st.GestureEnded = false;
        app.StrokeLost = false;
        StopIfRunning(app);
    }
    app.sys.pump.Pump();
    // A release reported during this pump is acted on by the next pass straight away, not after
    // another pause; one that arrives during the pause ends it, and the next pass takes it.
    // So the launch follows the report without waiting out a pass.
    if (!st.GestureEnded) app.sys.pump.PauseUntilReport(kPassPauseMs);
    return true;
}

}  // namespace

void FollowPointer(App& app) {
    SessionState& st = app.state;
    // The step is measured at the scale of the monitor where the stroke's last sample was.
    float step = StepDistanceForDpi(app.sys.screen.DpiAt(st.AnchorPos));
    // The points a pass at rest would have polled since the last pass, each as if polled then.
    WalkPointer(app, kPassPauseMs, [&](Point p) {
        const float dx = static_cast<float>(p.x - st.AnchorPos.x);
        const float dy = static_cast<float>(st.AnchorPos.y - p.y);
        if (IsStep(dx, dy, step)) {
            RecognitionStep(app, MeasureDirection(dx, dy));
            st.AnchorPos = p;
            step = StepDistanceForDpi(app.sys.screen.DpiAt(p));
        }
    });
}

void RecognitionStep(App& app, std::int32_t measured) {
    const SymbolTable& table = app.table;
    for (int i = 0; i < table.Count; ++i) {
        std::int32_t& p = app.Progress[i];
        if (p > 0) {
            if (SlotMatches(table, i, p, measured)) {
                ++p;
            } else if (!SlotMatches(table, i, p - 1, measured)) {
                p = 0;
            }
        }
        if (p == 0 && SlotMatches(table, i, 0, measured)) p = 1;
    }
}

int SelectLongestComplete(App& app) {
    const SymbolTable& table = app.table;
    int best = -1;
    std::int32_t best_length = -1;
    for (int i = 0; i < table.Count; ++i) {
        std::int32_t& p = app.Progress[i];
        if (p > table.Lengths[i]) p = table.Lengths[i];
        // A symbol without directions is never complete: it would fire on every plain click
        // and on every stroke that matches nothing else.
        if (table.Lengths[i] > 0 && p == table.Lengths[i] && p > best_length) {
            best = i;
            best_length = p;
        }
    }
    return best;
}

void Button1Click(App& app) {
    // Only the click that a press of the gesture button made draws a stroke.
    const bool from_press = app.StrokeFromPress;
    app.StrokeFromPress = false;
    if (!app.ui.Button1.Enabled()) return;
    SessionState& st = app.state;
    st.Stopped = !st.Stopped;
    AnchorPath(app);
    st.AnchorPos = app.sys.cursor.Position();
    ShowRecogniserState(app);
    ClearProgress(app);
    if (st.Stopped) {
        HideTrail(app);
        return;
    }
    TrailStart(app, from_press);
    // A recognition started inside this one's pumps has its own stroke.
    const bool outer_pressed = app.PressedStroke;
    app.PressedStroke = from_press;
    app.StrokeLost = false;
    // However the loop is left (its own click, a recording started from its pumps and ended, a
    // press that began a new one, or an error raised in a pass that the window reports), the
    // trail goes, no recognition waits any more, and the window says so.
    class LoopEnd {
    public:
        LoopEnd(App& app, bool outer_pressed) : app_(app), outer_pressed_(outer_pressed) {}
        ~LoopEnd() {
            app_.PressedStroke = outer_pressed_;
            app_.StrokeLost = false;
            HideTrail(app_);
            app_.state.Stopped = true;
            ShowRecogniserState(app_);
        }
        LoopEnd(const LoopEnd&) = delete;
        LoopEnd& operator=(const LoopEnd&) = delete;

    private:
        App& app_;
        bool outer_pressed_;
    } end(app, outer_pressed);
    while (!st.Stopped) {
        if (!Pass(app)) break;
    }
}

}  // namespace quillo
