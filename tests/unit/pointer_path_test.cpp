// Strokes read along the pointer's path: the moves the mouse hook saw reach the recording and
// recognition passes in order, so a pass held up reads the stroke as drawn, and a stroke drawn
// at rest reads as it did when each pass polled the cursor.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine_fixture.h"
#include "hookra/pointer_path.h"

namespace quillo {
namespace {

constexpr Point kCentre{512, 384};  // of the 1024 x 768 screen: where a recording starts

// Straight pieces: each moves (dx, dy) per move, `moves` times.
struct Piece {
    int dx, dy, moves;
};
std::vector<Point> Stroke(Point from, const std::vector<Piece>& pieces) {
    std::vector<Point> stroke{from};
    for (const Piece& piece : pieces) {
        for (int k = 0; k < piece.moves; ++k) {
            const Point p = stroke.back();
            stroke.push_back({p.x + piece.dx, p.y + piece.dy});
        }
    }
    return stroke;
}

// How the mouse draws a stroke while a loop runs: move i comes i * ms_per_move after the loop's
// first pump. While the window thread is held (`pause_ms` long, beginning as move `pause_at`
// comes; 0: never), the moves go on and no pass runs.
struct Drawing {
    std::vector<Point> stroke;
    std::uint32_t ms_per_move = 1;
    std::size_t pause_at = 0;
    std::uint32_t pause_ms = 0;
    bool hooks = true;  // false: the hooks are out, and the passes poll the cursor alone
};

class PointerPathTest : public EngineTest {
protected:
    // A free recording of the drawing, from the screen centre; Esc after the pass that read its
    // last move.
    std::vector<std::int32_t> Record(const Drawing& drawing) {
        Draw(drawing, [this] { User([this] { FormKeyPress(app, 27); }); });
        User([this] { c.Button2.PerformClick(); });
        return Row(app.table.Count - 1);
    }
    // A gesture of the drawing; the button is released after the pass that read its last move.
    std::vector<std::string> Gesture(const Drawing& drawing) {
        sys.shell.opened.clear();
        sys.cursor.Set(drawing.stroke.front());
        Draw(drawing, [this] { app.state.GestureEnded = true; });
        User([this] {
            app.state.Stopped = true;
            c.Button1.PerformClick();
        });
        std::vector<std::string> files;
        for (const auto& opened : sys.shell.opened) files.push_back(opened.first);
        return files;
    }
    std::vector<std::int32_t> Row(int i) const {
        const auto& row = app.table.Directions[i];
        return {row.begin(), row.begin() + app.table.Lengths[i]};
    }
    void ClearTable() {
        app.table = SymbolTable{};
        c.List1.Clear();
        c.List2.Clear();
    }

private:
    // Each pump hands over every move due by the clock, then `end` at the pump after the last.
    void Draw(const Drawing& drawing, std::function<void()> end) {
        drawing_ = drawing;
        next_ = 1;
        started_ = false;
        paused_ = false;
        end_ = std::move(end);
        Feed();
    }
    void Feed() {
        sys.pump.When([] { return true; },
                      [this] {
                          if (next_ >= drawing_.stroke.size()) {
                              end_();
                              return;
                          }
                          if (!started_) start_ = sys.clock.now;
                          started_ = true;
                          while (next_ < drawing_.stroke.size() &&
                                 start_ + next_ * drawing_.ms_per_move <= sys.clock.now) {
                              if (next_ == drawing_.pause_at && !paused_) {
                                  paused_ = true;
                                  sys.clock.now += drawing_.pause_ms;
                              }
                              const Point p = drawing_.stroke[next_];
                              if (drawing_.hooks) {
                                  sys.path.Add(p, start_ + static_cast<std::uint32_t>(next_) *
                                                               drawing_.ms_per_move);
                              }
                              sys.cursor.Set(p);
                              ++next_;
                          }
                          Feed();
                      });
    }
    Drawing drawing_;
    std::size_t next_ = 1;
    std::uint32_t start_ = 0;
    bool started_ = false, paused_ = false;
    std::function<void()> end_;
};

struct StrokeCase {
    const char* name;
    std::vector<Piece> pieces;
    std::size_t pause_at;  // the move at which the window thread is held for 0.7 s
    std::vector<std::int32_t> recorded;
    std::vector<std::int32_t> symbol;  // stored, with its command, for the gestures
};

class Strokes : public PointerPathTest, public testing::WithParamInterface<StrokeCase> {};

// A stroke of a 1000 Hz mouse, recorded and recognised with the cursor polled once a pass (the
// hooks out, as before the path was kept) and along the path: at rest both read the same
// directions and launch the same symbol, and along the path a pause of 0.7 s changes nothing.
TEST_P(Strokes, ReadTheSameAtRestAndThroughAPause) {
    const StrokeCase& t = GetParam();
    Drawing drawing{Stroke(kCentre, t.pieces)};
    drawing.hooks = false;
    EXPECT_EQ(Record(drawing), t.recorded) << "polled";
    drawing.hooks = true;
    EXPECT_EQ(Record(drawing), t.recorded) << "along the path";
    drawing.pause_at = t.pause_at;
    drawing.pause_ms = 700;
    EXPECT_EQ(Record(drawing), t.recorded) << "along the path, through a pause";

    ClearTable();
    AddSymbol({120}, "decoy");
    AddSymbol(t.symbol, "symbol");
    const std::vector<std::string> launched{"symbol"};
    drawing.pause_at = 0;
    drawing.hooks = false;
    EXPECT_EQ(Gesture(drawing), launched) << "polled";
    drawing.hooks = true;
    EXPECT_EQ(Gesture(drawing), launched) << "along the path";
    drawing.pause_at = t.pause_at;
    EXPECT_EQ(Gesture(drawing), launched) << "along the path, through a pause";
}

INSTANTIATE_TEST_SUITE_P(
    Table, Strokes,
    testing::Values(
        StrokeCase{"Right", {{1, 0, 120}}, 30, {0, 0, 0, 0, 0}, {0}},
        StrokeCase{
            "RightThenUp", {{1, 0, 90}, {0, -1, 90}}, 80, {0, 0, 0, 0, 60, 90, 90, 90}, {0, 90}},
        StrokeCase{"DownThenLeft",
                   {{0, 3, 30}, {-3, 0, 30}},
                   30,
                   {270, 270, 270, 270, 210, 180, 180, 180},
                   {270, 180}},
        StrokeCase{"Steep", {{1, -2, 40}}, 10, {60, 60, 60, 60}, {60}},
        StrokeCase{"ZigZag",
                   {{1, -1, 30}, {1, 1, 30}, {1, -1, 30}},
                   25,
                   {30, 30, 330, 330, 30, 30},
                   {30, 330, 30}},
        StrokeCase{"FastRightThenDown",
                   {{3, 0, 50}, {0, 3, 50}},
                   45,
                   {0, 0, 0, 0, 0, 0, 0, 270, 270, 270, 270, 270, 270, 270},
                   {0, 270}}),
    [](const testing::TestParamInfo<StrokeCase>& param_info) { return param_info.param.name; });

// Five 25-pixel steps to the right, one each 50 ms; the window thread is held for 0.7 s as the
// second comes.
TEST_F(PointerPathTest, APauseInTheMiddleOfAStrokeLosesNoStep) {
    Drawing drawing{Stroke(kCentre, {{25, 0, 5}}), 50, 2, 700};
    EXPECT_EQ(Record(drawing), (std::vector<std::int32_t>{0, 0, 0, 0, 0}));
    // Polled once a pass, the four held steps were one.
    drawing.hooks = false;
    EXPECT_EQ(Record(drawing), (std::vector<std::int32_t>{0, 0}));
}

// Right, then up, drawn while the window thread is held: the corner is read as a corner, not as
// one diagonal jump.
TEST_F(PointerPathTest, APauseAtACornerKeepsTheCorner) {
    AddSymbol({0, 90}, "corner");
    Drawing drawing{Stroke({400, 500}, {{5, 0, 10}, {0, -5, 10}}), 10, 1, 700};
    EXPECT_EQ(Gesture(drawing), std::vector<std::string>{"corner"});
    drawing.hooks = false;
    EXPECT_TRUE(Gesture(drawing).empty());
}

// A pause longer than the path holds: the moves kept are the newest, and the stroke reads as if
// the cursor had been polled across the gap, from the last point read to the oldest move kept.
TEST_F(PointerPathTest, APauseLongerThanThePathHoldsReadsAsPolledAcrossTheGap) {
    // Right 105 pixels, then up 1500, a pixel a millisecond; held for 1.4 s from the corner.
    Drawing drawing{Stroke(kCentre, {{1, 0, 105}, {0, -1, 1500}})};
    const std::vector<std::int32_t> at_rest = Record(drawing);
    drawing.pause_at = 106;
    drawing.pause_ms = 1400;
    const std::vector<std::int32_t> held = Record(drawing);
    // The moves up before the oldest kept one count as one step: fewer steps up, and none
    // lost before the pause nor after it.
    const auto ups = [](const std::vector<std::int32_t>& row) {
        return std::count(row.begin(), row.end(), 90);
    };
    EXPECT_EQ(std::count(held.begin(), held.end(), 0), 5);
    EXPECT_EQ(ups(held) + std::count(held.begin(), held.end(), 0),
              static_cast<std::ptrdiff_t>(held.size()));
    EXPECT_LT(ups(held), ups(at_rest));
    // Missing: the steps of the moves held and no longer kept, about one in 21 of them.
    const std::ptrdiff_t lost = (1400 - static_cast<std::ptrdiff_t>(hookproto::kPathKept)) / 21;
    EXPECT_GE(ups(held), ups(at_rest) - lost - 1);
}

// The recording's jump to the middle of the monitor is the program's own move: moves made before
// the recording began are not read, wherever the pointer was.
TEST_F(PointerPathTest, ARecordingReadsNoMoveFromBeforeItsJump) {
    for (const Point& p : Stroke({100, 100}, {{0, 5, 20}})) sys.HookMove(p);
    EXPECT_EQ(Record(Drawing{Stroke(kCentre, {{25, 0, 1}})}), (std::vector<std::int32_t>{0}));
}

}  // namespace
}  // namespace quillo
