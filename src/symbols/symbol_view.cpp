#include "symbols/symbol_view.h"

#include <cmath>

#include "model/direction.h"
#include "platform/framework_error.h"
#include "storage/number_syntax.h"
#include "storage/settings_keys.h"
#include "symbols/recorder.h"

namespace quillo {

namespace {

constexpr long double kPi = 3.1415926535897932385L;
constexpr std::int32_t kArrowLength = 5;
constexpr std::int32_t kArrowAngle = 160;
constexpr std::int32_t kDotRadius = 3;
constexpr int kPlaybackSteps = 6;
constexpr std::uint32_t kPlaybackPauseMs = 25;
constexpr std::uint32_t kMovePauseMs = 1;

long double Radians(long double degrees) {
    return degrees / 180.0L * kPi;
}

// Whole pixels of a floating-point length; a scale typed far out of range stays defined.
std::int64_t ToPixels(long double value) {
    constexpr long double kLimit = 2147483647.0L;
    if (value > kLimit) value = kLimit;
    if (value < -kLimit) value = -kLimit;
    return RoundHalfEven(value);
}

std::int32_t Add(std::int32_t a, std::int64_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(a) + b));
}

// The picture's pixels per design unit: the main window's DPI over 96.
long double PixelsPerUnit(const App& app) {
    return static_cast<long double>(app.ui.Form.Dpi()) / kDesignDpi;
}

// The end of a line of `length` pixels from p in direction `degrees`; y grows downwards.
Point Advance(Point p, long double degrees, long double length) {
    long double r = Radians(degrees);
    return {Add(p.x, ToPixels(std::cos(r) * length)), Add(p.y, -ToPixels(std::sin(r) * length))};
}

// Clears, draws the start dot and the strokes of the selected symbol. With `strict`, a scale
// that is no number throws; otherwise it ends the drawing and the result is false.
bool DrawSelected(App& app, bool strict) {
    const int s = app.ui.List1.ItemIndex();
    if (s < 0 || s >= kMaxSymbols) return true;
    SessionState& st = app.state;
    const Point pen{st.PenX, st.PenY};
    app.ui.Image1.GetCanvas().SetPenColor(kBlack);
    ClearPicture(app);
    const Point start = StartPoint(app);
    st.PenX = start.x;
    st.PenY = start.y;
    DrawStartDot(app);

    const std::int32_t n = app.table.Lengths[s];
    if (n <= 0) return true;
    std::int32_t scale = 0;
    if (strict) {
        scale = Scale(app);
    } else if (std::optional<std::int32_t> value = ScaleIfNumber(app)) {
        scale = *value;
    } else {
        // The end of the strokes is unknown without a scale: the pen stays where they ended
        // last, so an exact recording goes on measuring from there.
        st.PenX = pen.x;
        st.PenY = pen.y;
        return false;
    }
    const auto& row = app.table.Directions[s];
    for (std::int32_t k = 0; k < n && k < kMaxDirections; ++k) {
        Point end = DrawStroke(app, {st.PenX, st.PenY}, row[k], scale);
        st.PenX = end.x;
        st.PenY = end.y;
    }
    return true;
}

}  // namespace

std::int32_t Scale(const App& app) {
    return StrictToInt(app.ui.SE.Text());
}

std::optional<std::int32_t> ScaleIfNumber(const App& app) {
    return ParseInteger(app.ui.SE.Text());
}

void ClearPicture(App& app) {
    Canvas& canvas = app.ui.Image1.GetCanvas();
    canvas.SetBrushColor(kWhite);
    canvas.FillRect(app.state.ImageRect);
}

Point StartPoint(const App& app) {
    const std::uint32_t dpi = app.ui.Form.Dpi();
    return {DesignToPixels(app.state.StartX, dpi), DesignToPixels(app.state.StartY, dpi)};
}

void DrawStartDot(App& app) {
    Canvas& canvas = app.ui.Image1.GetCanvas();
    const SessionState& st = app.state;
    const std::int32_t radius = DesignToPixels(kDotRadius, app.ui.Form.Dpi());
    canvas.SetPenColor(kBlack);
    canvas.SetBrushColor(kBlue);
    canvas.Ellipse(
        {Add(st.PenX, -radius), Add(st.PenY, -radius), Add(st.PenX, radius), Add(st.PenY, radius)});
    canvas.SetBrushColor(kWhite);
}

void DrawSymbol(App& app) {
    DrawSelected(app, true);
}

bool DrawSymbolIfScaled(App& app) {
    return DrawSelected(app, false);
}

Point DrawStroke(App& app, Point p, std::int32_t d) {
    return DrawStroke(app, p, d, Scale(app));
}

Point DrawStroke(App& app, Point p, std::int32_t d, std::int32_t scale) {
    Canvas& canvas = app.ui.Image1.GetCanvas();
    // The scale and the arrowheads are in design units; the picture has the window's DPI.
    const long double unit = PixelsPerUnit(app);
    const Point end = Advance(p, d, scale * unit);
    canvas.SetPenColor(kBlack);
    canvas.MoveTo(p);
    canvas.LineTo(end);
    canvas.SetPenColor(kRed);
    const long double degrees = d;
    canvas.LineTo(Advance(end, degrees + kArrowAngle, kArrowLength * unit));
    canvas.MoveTo(end);
    canvas.LineTo(Advance(end, degrees - kArrowAngle, kArrowLength * unit));
    canvas.MoveTo(end);
    canvas.SetPenColor(kBlack);
    return end;
}

Point CursorToPicture(App& app, Point screen) {
    return app.ui.Image1.ScreenToPicture(screen);
}

void List1Click(App& app) {
    DrawSymbol(app);
}

void SEChange(App& app) {
    SpinEdit& se = app.ui.SE;
    if (se.Text().empty()) se.SetText("0");
    std::optional<std::int32_t> value = ParseInteger(se.Text());
    if (!value) {
        // A recording must not be interrupted by an error box: the picture is drawn again as
        // soon as the text is a number, by the change that makes it one.
        if (RecordingRuns(app)) return;
        throw ConversionError(se.Text());
    }
    se.SetText(IntToText(*value));
    DrawSymbol(app);
}

void Image1DblClick(App& app) {
    SessionState& st = app.state;
    ListBox& list = app.ui.List1;
    st.CursorPos = app.sys.cursor.Position();
    Point q = st.CursorPos;
    st.Playing = true;
    const bool list_was_enabled = list.Enabled();
    list.SetEnabled(false);

    // However the playback ends (Esc, its end, a scale that is no number), the list is as it
    // was before (usable, or still held by a recording that runs) and the cursor goes back.
    struct Finish {
        App& app;
        bool list_enabled;
        ~Finish() {
            app.ui.List1.SetEnabled(list_enabled);
            app.sys.cursor.MoveTo(app.state.CursorPos);
        }
    } finish{app, list_was_enabled};

    // The cursor moves in the physical pixels of the monitor it is on.
    const long double unit =
        static_cast<long double>(app.sys.screen.DpiAt(st.CursorPos)) / kDesignDpi;
    const int selected = list.ItemIndex();
    const std::int32_t n = selected < 0 ? 0 : app.table.Lengths[selected];
    bool gone = false;  // the symbol was deleted meanwhile: nothing left to play
    for (std::int32_t k = 0; k < n && k < kMaxDirections && !gone; ++k) {
        for (int step = 0; step < kPlaybackSteps && !gone; ++step) {
            if (!st.Playing) return;
            app.sys.cursor.MoveTo(q);
            const int s = list.ItemIndex();
            if (s < 0) {
                gone = true;
                continue;
            }
            const long double r = Radians(app.table.Directions[s][k]);
            const long double scale = Scale(app) * unit;
            q.x = Add(q.x, ToPixels(std::cos(r) * scale / 5));
            q.y = Add(q.y, -ToPixels(std::sin(r) * scale / 5));
            app.sys.clock.Sleep(kPlaybackPauseMs);
            app.sys.pump.Pump();
        }
    }
}

void Image1MouseUp(App& app, MouseKey key) {
    SessionState& st = app.state;
    if (key == MouseKey::Left) {
        st.SegmentClick = true;
        return;
    }
    if (key != MouseKey::Right) return;

    st.DraggingStart = !st.DraggingStart;
    if (!st.DraggingStart) {
        // One replace: the file holds the whole start point, the old one or the new one.
        SettingsFile::Batch batch(app.settings);
        app.settings.WriteNumber(keys::kMain, keys::kStartX, st.StartX);
        app.settings.WriteNumber(keys::kMain, keys::kStartY, st.StartY);
        batch.Commit();
        return;
    }
    try {
        while (st.DraggingStart) {
            st.CursorPos = app.sys.cursor.Position();
            // Kept in design units, so the file means the same point at every scale.
            const Point start = CursorToPicture(app, st.CursorPos);
            const std::uint32_t dpi = app.ui.Form.Dpi();
            st.StartX = PixelsToDesign(start.x, dpi);
            st.StartY = PixelsToDesign(start.y, dpi);
            app.sys.pump.Pump();
            app.sys.clock.Sleep(kMovePauseMs);
            DrawSymbol(app);
        }
    } catch (const ConversionError&) {
        // A scale that is no number ends the move, unsaved, so no later click finds it running.
        st.DraggingStart = false;
        throw;
    }
}

}  // namespace quillo
