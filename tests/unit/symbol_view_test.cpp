// The symbol view: drawing, the scale box, playback with the real cursor, the start-point move
// and the left-click signal.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace quillo {
namespace {

// Fixture for the picture tests. The engine behind app, c and sys is simulated, so a test reads
// the drawing back from the canvas and the cursor moves from sys.cursor.
class SymbolViewTest : public EngineTest {
protected:
    // Sets only the selected row. Tests that need the click handler call List1Click themselves.
    void Select(int i) { c.List1.SetItemIndex(i); }
};

// Two strokes at the fixture's scale of 15, traced by hand: direction 0 goes right from (100, 100)
// to (115, 100), and 90 goes up, where y shrinks, to (115, 85).
TEST_F(SymbolViewTest, DrawsTheWorkedExample) {
    app.state.StartX = 100;
    app.state.StartY = 100;
    AddSymbol({0, 90});
    Select(0);
    User([this] { List1Click(app); });

    const MemoryCanvas& canvas = c.Image1.canvas;
    ASSERT_EQ(canvas.fills.size(), 1u);
    EXPECT_EQ(canvas.fills[0].rect, app.state.ImageRect);
    EXPECT_EQ(canvas.fills[0].brush, kWhite);
    ASSERT_EQ(canvas.ellipses.size(), 1u);
    // The dot reaches 3 pixels to each side of the start point, 100 - 3 = 97 to 100 + 3 = 103.
    EXPECT_EQ(canvas.ellipses[0].rect, (Rect{97, 97, 103, 103}));
    EXPECT_EQ(canvas.ellipses[0].brush, kBlue);
    EXPECT_EQ(canvas.ellipses[0].pen, kBlack);

    auto strokes = Lines(kBlack);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].from, (Point{100, 100}));
    EXPECT_EQ(strokes[0].to, (Point{115, 100}));
    EXPECT_EQ(strokes[1].from, (Point{115, 100}));
    EXPECT_EQ(strokes[1].to, (Point{115, 85}));
    // Each stroke has two red barbs, 5 pixels long and turned 160 degrees either way from its
    // direction. For the first, 5 * cos 160 is about -4.7 and 5 * sin 160 about 1.7, so from (115,
    // 100) they end at (110, 98) and (110, 102).
    auto arrows = Lines(kRed);
    ASSERT_EQ(arrows.size(), 4u);
    EXPECT_EQ(arrows[0].from, (Point{115, 100}));
    EXPECT_EQ(arrows[0].to, (Point{110, 98}));
    EXPECT_EQ(arrows[1].from, (Point{115, 100}));
    EXPECT_EQ(arrows[1].to, (Point{110, 102}));
    EXPECT_EQ(arrows[2].to, (Point{113, 90}));
    EXPECT_EQ(arrows[3].to, (Point{117, 90}));
    // The pen position ends at the tip of the last stroke, not at the end of a barb.
    EXPECT_EQ(app.state.PenX, 115);
    EXPECT_EQ(app.state.PenY, 85);
    // The dot used a blue brush and the barbs a red pen, so the drawing has to set both colours
    // back before it returns.
    EXPECT_EQ(canvas.brush, kWhite);
    EXPECT_EQ(canvas.pen, kBlack);
}

TEST_F(SymbolViewTest, SymbolWithoutDirectionsShowsOnlyTheDot) {
    app.state.StartX = 20;
    app.state.StartY = 30;
    AddSymbol({});
    Select(0);
    c.SE.text = "-";  // not read when there is no stroke
    DrawSymbol(app);
    EXPECT_EQ(c.Image1.canvas.fills.size(), 1u);
    EXPECT_EQ(c.Image1.canvas.ellipses.size(), 1u);
    EXPECT_TRUE(c.Image1.canvas.lines.empty());
    EXPECT_EQ(app.state.PenX, 20);
    EXPECT_EQ(app.state.PenY, 30);
}

// The table holds a symbol but no row is selected, so DrawSymbol must leave before it even clears
// the background.
TEST_F(SymbolViewTest, NothingSelectedDrawsNothing) {
    AddSymbol({0});
    DrawSymbol(app);
    EXPECT_TRUE(c.Image1.canvas.fills.empty());
    EXPECT_TRUE(c.Image1.canvas.ellipses.empty());
}

// The background and the dot come before the scale is read, so both are on the canvas when the
// conversion fails. No line follows, and the error ends in the box.
TEST_F(SymbolViewTest, ScaleThatIsNoNumberStopsAtTheFirstStrokeWithTheErrorBox) {
    AddSymbol({0, 90});
    Select(0);
    c.SE.text = "-";
    User([this] { List1Click(app); });
    EXPECT_EQ(sys.dialogs.errors, std::vector<std::string>{"'-' is not a valid integer value."});
    EXPECT_EQ(c.Image1.canvas.fills.size(), 1u);
    EXPECT_EQ(c.Image1.canvas.ellipses.size(), 1u);
    EXPECT_TRUE(c.Image1.canvas.lines.empty());
}

TEST_F(SymbolViewTest, ScaleTextIsNormalisedThenTheSymbolRedrawn) {
    AddSymbol({0});
    Select(0);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"007", "7"}, {"+5", "5"}, {"", "0"}, {" 12", "12"}};
    for (const auto& [typed, kept] : cases) {
        SCOPED_TRACE(typed);
        // The canvas keeps adding up its drawings, so it is emptied to make sure the strokes below
        // come from this text alone.
        c.Image1.canvas.Reset();
        User([&] { c.SE.Type(typed); });
        EXPECT_EQ(c.SE.text, kept);
        auto strokes = Lines(kBlack);
        ASSERT_FALSE(strokes.empty());
        // Direction 0 is horizontal, so the stroke's width in x equals the scale. An empty text
        // becomes 0 and still draws a stroke, of length zero.
        EXPECT_EQ(strokes.back().to.x - strokes.back().from.x, StrictToInt(kept));
    }
    EXPECT_TRUE(sys.dialogs.errors.empty());

    c.Image1.canvas.Reset();
    // A lone minus sign stays in the box as typed. Unlike a click on the list, this path fails
    // before anything is drawn, so not even the background is filled.
    User([this] { c.SE.Type("-"); });
    EXPECT_EQ(c.SE.text, "-");
    EXPECT_EQ(sys.dialogs.errors, std::vector<std::string>{"'-' is not a valid integer value."});
    EXPECT_TRUE(c.Image1.canvas.fills.empty());
}

// One playback run. The scale is text because it goes into the scale box as a user would type it.
struct PlaybackCase {
    std::string scale;
    std::vector<std::int32_t> directions;
    std::vector<Point> visited;  // every cursor move, the return to the start included
};

std::vector<Point> Repeat(Point p, int n) {
    return std::vector<Point>(static_cast<std::size_t>(n), p);
}
std::vector<Point> Join(std::vector<std::vector<Point>> parts) {
    std::vector<Point> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Joins the fixture with the parameter, so that each PlaybackCase runs as a test of its own.
class Playback : public SymbolViewTest, public testing::WithParamInterface<PlaybackCase> {};

TEST_P(Playback, MovesTheCursorSixStepsPerDirection) {
    const PlaybackCase& t = GetParam();
    c.SE.text = t.scale;
    AddSymbol(t.directions);
    Select(0);
    sys.cursor.Set({300, 300});
    bool list_disabled_meanwhile = false;
    // Looked at from inside the first pump, because playback has enabled the list again by the
    // time it returns. The flag starts as false, so the test also fails if playback never pumps.
    sys.pump.At(1, [&] { list_disabled_meanwhile = !c.List1.Enabled(); });
    User([this] { Image1DblClick(app); });

    EXPECT_EQ(sys.cursor.moves, t.visited);
    // Six steps share 150 ms per direction, 25 ms a step on average. The return to the start adds
    // no time.
    EXPECT_EQ(sys.clock.now, 150u * t.directions.size());
    EXPECT_TRUE(list_disabled_meanwhile);
    EXPECT_TRUE(c.List1.Enabled());
}

// A step is a fifth of the scale in whole pixels. Scales 1 and 2 give 0, so the cursor stays put
// for 6 * 2 + 1 = 13 and 6 + 1 = 7 moves. Scale 15 gives 3: the first direction visits x = 300 to
// 315, and the second starts at 300 + 6 * 3 = 318.
INSTANTIATE_TEST_SUITE_P(Rounding, Playback,
                         testing::Values(PlaybackCase{"1", {0, 90}, Repeat({300, 300}, 13)},
                                         PlaybackCase{"2", {0}, Repeat({300, 300}, 7)},
                                         PlaybackCase{"15",
                                                      {0, 90},
                                                      Join({Line({300, 300}, 3, 0, 5),
                                                            Line({318, 300}, 0, -3, 5),
                                                            {{300, 300}}})}),
                         [](const testing::TestParamInfo<PlaybackCase>& param_info) {
                             // GoogleTest needs unique names made of letters, digits and
                             // underscores, so the scale texts must differ between cases and hold
                             // no sign or space.
                             return "Scale" + param_info.param.scale;
                         });

TEST_F(SymbolViewTest, EscDuringPlaybackEndsItBeforeTheNextStep) {
    AddSymbol({0, 0});
    Select(0);
    sys.cursor.Set({300, 300});
    // Key 27 is Esc, and it arrives while playback pumps messages. Two of the twelve steps have
    // been made by then, and the third move is the return to the start.
    sys.pump.At(2, [this] { User([this] { FormKeyPress(app, 27); }); });
    User([this] { Image1DblClick(app); });
    EXPECT_EQ(sys.cursor.moves, (std::vector<Point>{{300, 300}, {303, 300}, {300, 300}}));
    EXPECT_FALSE(app.state.Playing);
    EXPECT_TRUE(c.List1.Enabled());
}

// A playback started while a recording holds List1 (a double click on the picture) leaves it
// held: Delete or a list click must not act on the row being recorded.
TEST_F(SymbolViewTest, PlaybackLeavesListOneAsItFoundIt) {
    AddSymbol({0, 0});
    Select(0);
    c.List1.SetEnabled(false);
    User([this] { Image1DblClick(app); });
    EXPECT_FALSE(c.List1.Enabled());
}

// Without a symbol there is no step and no waiting, but the cursor is still put back, which is the
// single move recorded.
TEST_F(SymbolViewTest, PlaybackWithNothingSelectedOnlyPutsTheCursorBack) {
    AddSymbol({0});
    sys.cursor.Set({40, 40});
    Image1DblClick(app);
    EXPECT_EQ(sys.cursor.moves, (std::vector<Point>{{40, 40}}));
    EXPECT_TRUE(c.List1.Enabled());
    EXPECT_EQ(sys.clock.now, 0u);
}

TEST_F(SymbolViewTest, StartPointFollowsTheCursorInPicturePixelsAndIsSaved) {
    AddSymbol({0});
    Select(0);
    c.Image1.origin = {137, 58};  // where the toolkit puts the picture on the screen
    sys.cursor.FollowPath({{150, 70}, {160, 90}, {187, 108}});
    // The first right click does not return until the move has ended, so the second click, which
    // ends it, must be queued beforehand. It comes after the third read, when the cursor has
    // reached the last point of the path.
    AfterReads(3, [this] { User([this] { Image1MouseUp(app, MouseKey::Right); }); });
    User([this] { Image1MouseUp(app, MouseKey::Right); });

    EXPECT_FALSE(app.state.DraggingStart);
    // Screen position minus the picture's origin: 187 - 137 = 50 and 108 - 58 = 50.
    EXPECT_EQ(app.state.StartX, 50);
    EXPECT_EQ(app.state.StartY, 50);
    EXPECT_EQ(ReadMain("x2"), "50");
    EXPECT_EQ(ReadMain("y2"), "50");
    // Drawn from each point it passed.
    EXPECT_EQ(c.Image1.canvas.ellipses.back().rect, (Rect{47, 47, 53, 53}));
}

// At 150 % the picture is drawn 1.5 times as large, pens and dot included, from the same stored
// start point and scale.
TEST_F(SymbolViewTest, AtAHigherDpiTheDrawingScalesAndTheStoredValuesStay) {
    // 144 dpi is 1.5 times the design value of 96. The start point 100 is drawn at 150, and the
    // scale 20 gives strokes of 30 pixels.
    c.Form.dpi = 144;
    app.state.StartX = 100;
    app.state.StartY = 100;
    c.SE.text = "20";
    AddSymbol({0, 90});
    Select(0);
    User([this] { List1Click(app); });

    // The radius of 3 * 1.5 = 4.5 takes up 5 whole pixels on each side of 150.
    EXPECT_EQ(c.Image1.canvas.ellipses.at(0).rect, (Rect{145, 145, 155, 155}));  // radius 4.5
    auto strokes = Lines(kBlack);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].from, (Point{150, 150}));
    EXPECT_EQ(strokes[0].to, (Point{180, 150}));
    EXPECT_EQ(strokes[1].to, (Point{180, 120}));
    auto arrows = Lines(kRed);
    ASSERT_EQ(arrows.size(), 4u);
    EXPECT_EQ(arrows[0].to, (Point{173, 147}));  // 7.5 pixels back at 160 degrees
    EXPECT_EQ(app.state.StartX, 100);
    EXPECT_EQ(app.state.StartY, 100);
    EXPECT_EQ(c.SE.text, "20");
}

TEST_F(SymbolViewTest, AtAHigherDpiTheStartPointIsStoredInDesignUnits) {
    c.Form.dpi = 144;
    AddSymbol({0});
    Select(0);
    c.Image1.origin = {0, 0};
    sys.cursor.FollowPath({{150, 151}});
    AfterReads(1, [this] { User([this] { Image1MouseUp(app, MouseKey::Right); }); });
    User([this] { Image1MouseUp(app, MouseKey::Right); });

    EXPECT_EQ(ReadMain("x2"), "100");
    // 151 / 1.5 is about 100.67 and is stored as 101. Drawn again that is 151.5, which becomes
    // 152, so the dot may sit a pixel away from the cursor.
    EXPECT_EQ(ReadMain("y2"), "101");
    EXPECT_EQ(c.Image1.canvas.ellipses.back().rect, (Rect{145, 147, 155, 157}));  // (150, 152)
}

TEST_F(SymbolViewTest, PlaybackOnAMonitorAt150PercentCoversOneAndAHalfTimesTheDistance) {
    // Playback moves the real cursor, so it scales by the screen's dpi and not by the form's,
    // which stays unchanged here. A step is 20 / 5 * 1.5 = 6 pixels.
    sys.screen.dpi = 144;
    c.SE.text = "20";
    AddSymbol({0});
    Select(0);
    sys.cursor.Set({300, 300});
    User([this] { Image1DblClick(app); });
    EXPECT_EQ(sys.cursor.moves, Join({Line({300, 300}, 6, 0, 5), {{300, 300}}}));
}

TEST_F(SymbolViewTest, TwoRightClicksWithoutMovingStoreTheConvertedCursor) {
    app.state.StartX = 5;
    app.state.StartY = 5;
    sys.cursor.Set({130, 140});
    sys.pump.At(1, [this] { User([this] { Image1MouseUp(app, MouseKey::Right); }); });
    User([this] { Image1MouseUp(app, MouseKey::Right); });
    // The fixture's picture lies at (100, 100) on the screen, so (130, 140) becomes (30, 40). The
    // old start point of (5, 5) plays no part.
    EXPECT_EQ(ReadMain("x2"), "30");
    EXPECT_EQ(ReadMain("y2"), "40");
    EXPECT_TRUE(c.Image1.canvas.ellipses.empty());  // nothing selected, nothing drawn
}

TEST_F(SymbolViewTest, LeftReleaseRaisesTheClickSignalMiddleDoesNothing) {
    // The middle button goes first, since the left release sets SegmentClick and nothing in this
    // test clears it again.
    Image1MouseUp(app, MouseKey::Middle);
    EXPECT_FALSE(app.state.SegmentClick);
    EXPECT_FALSE(app.state.DraggingStart);
    Image1MouseUp(app, MouseKey::Left);
    EXPECT_TRUE(app.state.SegmentClick);
    EXPECT_FALSE(app.state.DraggingStart);
}

// A scale that is no number ends each loop with the error box and leaves nothing stuck.
TEST_F(SymbolViewTest, PlaybackWithAScaleThatIsNoNumberLeavesTheListUsable) {
    AddSymbol({0});
    Select(0);
    c.SE.text = "-";
    sys.cursor.Set({300, 300});
    User([this] { Image1DblClick(app); });
    EXPECT_EQ(sys.dialogs.errors, std::vector<std::string>{"'-' is not a valid integer value."});
    EXPECT_TRUE(c.List1.Enabled());
    // The failed conversion must not skip the clean-up: the cursor goes back to its start and the
    // list is enabled again.
    EXPECT_EQ(sys.cursor.moves.back(), (Point{300, 300}));
}

TEST_F(SymbolViewTest, StartPointMoveWithAScaleThatIsNoNumberEnds) {
    AddSymbol({0});
    Select(0);
    c.SE.text = "-";
    User([this] { Image1MouseUp(app, MouseKey::Right); });
    EXPECT_EQ(sys.dialogs.errors.size(), 1u);
    EXPECT_FALSE(app.state.DraggingStart);
    // The next right click starts a new move instead of ending a stuck one.
    c.SE.text = "15";
    // The pump counter runs on from the failed move, so the second click is set relative to its
    // current value.
    sys.pump.At(sys.pump.pumps + 2,
                [this] { User([this] { Image1MouseUp(app, MouseKey::Right); }); });
    User([this] { Image1MouseUp(app, MouseKey::Right); });
    EXPECT_FALSE(app.state.DraggingStart);
    // The canvas is not emptied between the two moves, so this counts the dots of both.
    EXPECT_GE(c.Image1.canvas.ellipses.size(), 2u);
}

}  // namespace
}  // namespace quillo
