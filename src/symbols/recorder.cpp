#include "symbols/recorder.h"

#include <optional>
#include <string>

#include "core/recogniser_state.h"
#include "core/texts.h"
#include "model/direction.h"
#include "storage/number_syntax.h"
#include "storage/settings_keys.h"
#include "storage/startup_loader.h"
#include "symbols/pointer_walk.h"
#include "symbols/symbol_view.h"

namespace quillo {

namespace {

constexpr std::uint32_t kPassPauseMs = 1;
constexpr char kBackspace = 8;
constexpr char kEscape = 27;

// Marks the recording loop of Button2Click as running for its lifetime.
class RecordingScope {
public:
    explicit RecordingScope(App& app) : app_(app) { app_.Recording = true; }
    ~RecordingScope() { app_.Recording = false; }
    RecordingScope(const RecordingScope&) = delete;
    RecordingScope& operator=(const RecordingScope&) = delete;

private:
    App& app_;
};

// The controls as they are between recordings.
void EndRecording(App& app) {
    app.ui.Button2.SetCaption(Text(TextId::RecordCaption, app.state.LanguageIndex));
    app.ui.List1.SetEnabled(true);
    app.ui.Button3.SetEnabled(true);
    app.ui.Button1.SetEnabled(true);
}

// Appends direction d to the row being recorded and draws it from the pen. A scale that is
// no number leaves the picture behind; the change that makes it a number redraws it.
void AppendDirection(App& app, std::int32_t d) {
    SessionState& st = app.state;
    SymbolTable& table = app.table;
    table.Directions[table.Count][st.SegmentIndex] = d;
    if (std::optional<std::int32_t> scale = ScaleIfNumber(app)) {
        Point end = DrawStroke(app, {st.PenX, st.PenY}, d, *scale);
        st.PenX = end.x;
        st.PenY = end.y;
    }
    ++st.SegmentIndex;
    table.Lengths[table.Count] = st.SegmentIndex;
}

void RecordFreeLoop(App& app) {
    SessionState& st = app.state;
    Cursor& cursor = app.sys.cursor;
    // The middle of the monitor the pointer is on, so the user draws where they are looking.
    const Rect monitor = app.sys.screen.PointerMonitor();
    cursor.MoveTo({monitor.left + monitor.Width() / 2, monitor.top + monitor.Height() / 2});
    // The jump is the program's own move, not the user's: the path is read from after it.
    AnchorPath(app);
    st.AnchorPos = cursor.Position();
    while (!st.Stopped) {
        float step = StepDistanceForDpi(app.sys.screen.DpiAt(st.AnchorPos));
        // The points a pass at rest would have polled since the last pass, each as if polled then.
        WalkPointer(app, kPassPauseMs, [&](Point p) {
            const float dx = static_cast<float>(p.x - st.AnchorPos.x);
            const float dy = static_cast<float>(st.AnchorPos.y - p.y);
            // The row has room for kMaxDirections directions; further moves add nothing.
            if (IsStep(dx, dy, step) && st.SegmentIndex < kMaxDirections) {
                st.AnchorPos = p;
                AppendDirection(app, RecordedDirection(dx, dy));
                step = StepDistanceForDpi(app.sys.screen.DpiAt(p));
            }
        });
        app.sys.pump.Pump();
        app.sys.clock.Sleep(kPassPauseMs);
    }
    EndRecording(app);
}

void Backspace(App& app) {
    SessionState& st = app.state;
    SymbolTable& table = app.table;
    if (st.SegmentIndex > 0) {
        // The slot given up keeps its value.
        --st.SegmentIndex;
        table.Lengths[table.Count] = st.SegmentIndex;
        DrawSymbolIfScaled(app);
        st.AnchorPos = st.CursorPos;
        return;
    }
    // Nothing left to take back: cancel, and offer to delete the symbol being recorded.
    st.Stopped = true;
    ClearPicture(app);
    app.ui.List1.SetItemIndex(table.Count);
    app.ui.List2.SetItemIndex(table.Count);
    table.Count = app.ui.List1.Count();
    app.ui.Button3.PerformClick();
}

void Escape(App& app) {
    SessionState& st = app.state;
    SymbolTable& table = app.table;
    st.Stopped = true;
    table.Lengths[table.Count] = st.SegmentIndex;
    DrawSymbolIfScaled(app);
    const std::string text = DirectionsText(table, table.Count);
    const std::int32_t row = table.Count;
    table.Count = st.ReRecord ? app.ui.List1.Count() : row + 1;
    if (!text.empty()) {
        // One replace: the file holds the symbol and its count, or neither. Its command key
        // follows the command it has: one bound while it had no directions yet (kept in memory
        // only until now) is saved with it, and a symbol without a command takes none from a
        // key left in the file under its number.
        SettingsFile::Batch batch(app.settings);
        // A row below that the program holds without directions, where the file has an entry
        // that does not read (start-up stopped there and told the user), would end the next
        // start's table before this symbol: the entry goes.
        for (std::int32_t i = 0; i < row; ++i) {
            if (table.Lengths[i] != 0) continue;
            const std::string held_back =
                app.settings.ReadText(keys::kMain, keys::DirectionsKey(i), "");
            if (!DirectionsRead(held_back, kMaxDirections)) {
                app.settings.RemoveKey(keys::kMain, keys::DirectionsKey(i));
            }
        }
        app.settings.WriteText(keys::kMain, keys::DirectionsKey(row), text);
        app.settings.WriteNumber(keys::kMain, keys::kSymbolCount, table.Count);
        const std::string command_key = keys::AssignedCommandKey(row);
        if (table.Commands[row].empty()) {
            app.settings.RemoveKey(keys::kMain, command_key);
        } else {
            app.settings.WriteText(keys::kMain, command_key, table.Commands[row]);
        }
        batch.Commit();
    }
}

}  // namespace

bool RecordingRuns(const App& app) {
    return !app.state.Stopped && !app.ui.Button1.Enabled();
}

void Button2Click(App& app) {
    SessionState& st = app.state;
    SymbolTable& table = app.table;
    MainControls& ui = app.ui;
    // One recording at a time, whatever the caption says (a language change renames it).
    if (app.Recording) return;
    if (st.ReRecord && ui.List1.ItemIndex() < 0) st.ReRecord = false;  // nothing to continue
    if (!st.ReRecord && table.Count >= kMaxSymbols) {
        // The table is full: no new symbol, and nothing else changes.
        app.sys.dialogs.Beep();
        return;
    }

    ui.List1.SetEnabled(false);
    const std::string caption = ui.Button2.Caption();
    const int lang = st.LanguageIndex;
    const bool idle = (caption == Text(TextId::RecordCaption, 1) || lang != 1) &&
                      (caption == Text(TextId::RecordCaption, 0) || lang != 0);
    if (!idle) return;  // a recording runs already

    ui.Button2.SetCaption(Text(TextId::RecordingCaption, lang));
    RecordingScope recording(app);
    ui.Button3.SetEnabled(false);
    ui.Button1.SetEnabled(false);
    if (st.ReRecord) {
        table.Count = ui.List1.ItemIndex();
        st.SegmentIndex = table.Lengths[table.Count];
    } else {
        st.SegmentIndex = 0;
    }
    st.Stopped = false;
    // A recognition that was waiting makes no pass while the recording runs and ends after it.
    ShowRecogniserState(app);

    ClearPicture(app);
    ui.Image1.GetCanvas().SetPenColor(kBlack);
    const Point start = StartPoint(app);
    st.PenX = start.x;
    st.PenY = start.y;
    DrawStartDot(app);
    if (st.ReRecord) {
        DrawSymbolIfScaled(app);
    } else {
        ui.List1.Add(IntToText(table.Count));
        ui.List2.Add("");
        ui.List1.SetItemIndex(table.Count);
    }

    if (ui.CB2.Checked()) {
        st.Stopped = false;
        RecordExactLoop(app);
    } else {
        RecordFreeLoop(app);
    }
    st.ReRecord = false;
}

void RecordExactLoop(App& app) {
    SessionState& st = app.state;
    SymbolTable& table = app.table;
    // Only a click made during this recording commits a stroke.
    st.SegmentClick = false;
    while (!st.Stopped) {
        st.CursorPos = app.sys.cursor.Position();
        const Point p = CursorToPicture(app, st.CursorPos);
        // The pen may lie far outside the picture (a huge scale): differences in 64 bits.
        const float dx = static_cast<float>(std::int64_t{p.x} - st.PenX);
        const float dy = static_cast<float>(std::int64_t{st.PenY} - p.y);
        const std::int32_t d = RecordedDirection(dx, dy);
        if (st.SegmentClick) {
            st.SegmentClick = false;
            // Commits the candidate of the previous pass, already in slot SegmentIndex.
            if (st.SegmentIndex < kMaxDirections) {
                st.PenX = st.CandidateX;
                st.PenY = st.CandidateY;
                ++st.SegmentIndex;
                table.Lengths[table.Count] = st.SegmentIndex;
            }
        }
        DrawSymbolIfScaled(app);
        if (st.SegmentIndex < kMaxDirections) {
            table.Directions[table.Count][st.SegmentIndex] = d;
            if (std::optional<std::int32_t> scale = ScaleIfNumber(app)) {
                const Point candidate = DrawStroke(app, {st.PenX, st.PenY}, d, *scale);
                st.CandidateX = candidate.x;
                st.CandidateY = candidate.y;
                app.ui.Image1.GetCanvas().MoveTo({st.PenX, st.PenY});
            }
        }
        app.sys.pump.Pump();
        app.sys.clock.Sleep(kPassPauseMs);
    }
    EndRecording(app);
}

void List1DblClick(App& app) {
    if (app.ui.List1.ItemIndex() < 0) return;
    app.state.ReRecord = true;
    app.ui.Button2.PerformClick();
}

void FormKeyPress(App& app, char key) {
    if (key == kEscape) {
        if (app.state.Playing) app.state.Playing = false;
        if (RecordingRuns(app)) Escape(app);
    } else if (key == kBackspace) {
        if (RecordingRuns(app)) Backspace(app);
    }
}

void CB2Click(App& app) {
    app.settings.WriteText(keys::kMain, keys::kExactRecording, app.ui.CB2.Checked() ? "yes" : "no");
}

}  // namespace quillo
