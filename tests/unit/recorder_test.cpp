// Recording through Button2Click: free and exact recording, continuing a symbol, Backspace and
// Esc delivered from the message pump while the loop runs.
#include <gtest/gtest.h>

#include <algorithm>

#include "commands/assignment.h"
#include "engine_fixture.h"
#include "input/hook_bridge.h"
#include "model/symbol_table.h"
#include "shell/startup_lists.h"

namespace quillo {
namespace {

// Screen y grows downwards while directions are in degrees counted anticlockwise from the right.
// From here a move to (537, 384) is recorded as 0 and one to (512, 359) as 90.
constexpr Point kCentre{512, 384};  // of the 1024 x 768 screen

// A recording runs inside the click that starts it, so nothing after that click executes until the
// loop has ended. Whatever must happen during a recording is therefore queued beforehand, by pump
// turn or by number of cursor reads, and the checks follow once the click returns.
class RecorderTest : public EngineTest {
protected:
    // Takes the character code that the form's key handler receives: 27 is Esc, 8 is Backspace.
    void Key(char key) {
        User([this, key] { FormKeyPress(app, key); });
    }
    // Records with the cursor following `path` from the screen centre; Esc once it has gone
    // the whole path (the first read is the anchor).
    void RecordFree(const std::vector<Point>& path) {
        // The path and the Esc have to be in place before the click, because the click does not
        // return while the recording runs. A path of four points gets its Esc after the fourth
        // read, so at most three moves can become directions.
        sys.cursor.FollowPath(path);
        AfterReads(static_cast<int>(path.size()), [this] { Key(27); });
        User([this] { c.Button2.PerformClick(); });
    }
    // Copies just the used part of the row. Slots past Lengths[i] may still hold values from
    // directions that were taken back, so comparing the whole row would be wrong.
    std::vector<std::int32_t> Row(int i) const {
        const auto& row = app.table.Directions[i];
        return {row.begin(), row.begin() + app.table.Lengths[i]};
    }
    // What has to hold after a recording however it ended: by Esc, by a refused write, or by a
    // Backspace that led to the delete question.
    void ExpectIdleControls() {
        EXPECT_TRUE(app.state.Stopped);
        EXPECT_FALSE(app.state.ReRecord);
        EXPECT_TRUE(c.Button1.enabled);
        EXPECT_TRUE(c.Button3.enabled);
        EXPECT_TRUE(c.List1.enabled);
    }
};

// The two captions of Button2 for one language: the one shown while the loop runs and the one that
// must be back afterwards.
struct LanguageCase {
    int language;
    std::string recording, idle;
};

class RecorderIn : public RecorderTest, public testing::WithParamInterface<LanguageCase> {};

// Esc keeps a new symbol and writes its key and Num.
TEST_P(RecorderIn, EscKeepsAndWritesANewSymbol) {
    app.state.LanguageIndex = GetParam().language;
    c.Button2.caption = GetParam().idle;
    AddSymbol({0});
    AddSymbol({90});
    AddSymbol({180});
    std::string caption_while_recording;
    bool controls_disabled = false;
    // Starts at a count no table can have, so the check below fails if the pump callback never
    // ran.
    std::int32_t count_while_recording = -1;
    // Looks at the controls from inside the loop. The lambda may hold references to the locals, as
    // it runs during RecordFree, while they still exist.
    sys.pump.At(1, [&] {
        caption_while_recording = c.Button2.caption;
        controls_disabled = !c.Button1.enabled && !c.Button3.enabled && !c.List1.enabled;
        count_while_recording = app.table.Count;
    });
    // Moves of 25 pixels right, up and left, each longer than the 20-pixel step, give 0, 90 and
    // 180.
    RecordFree({kCentre, {537, 384}, {537, 359}, {512, 359}});

    EXPECT_EQ(sys.cursor.moves, std::vector<Point>{kCentre});
    EXPECT_EQ(caption_while_recording, GetParam().recording);
    EXPECT_TRUE(controls_disabled);
    // Count stays at the index of the new symbol, 3, until Esc; only then does it become 4.
    EXPECT_EQ(count_while_recording, 3);
    // Direction keys count from 1, so row 3 is written under key 4. The raw file text ends with a
    // space after the last number, which ReadMain does not return.
    EXPECT_TRUE(FileHas("4=0 90 180 "));
    EXPECT_EQ(ReadMain("Num"), "4");
    EXPECT_EQ(app.table.Count, 4);
    EXPECT_EQ(Row(3), (std::vector<std::int32_t>{0, 90, 180}));
    EXPECT_EQ(c.List1.items, (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(c.List2.items.size(), 4u);
    EXPECT_EQ(c.List2.items.back(), "");
    EXPECT_EQ(c.List1.ItemIndex(), 3);
    EXPECT_EQ(c.Button2.caption, GetParam().idle);
    ExpectIdleControls();
}

INSTANTIATE_TEST_SUITE_P(Languages, RecorderIn,
                         testing::Values(LanguageCase{0, "Recording...", "Record"},
                                         LanguageCase{1, "Записывается", "Запись"}),
                         [](const testing::TestParamInfo<LanguageCase>& param_info) {
                             return param_info.param.language == 0 ? "English" : "Russian";
                         });

// One cursor path and the directions it must give. The name becomes part of the test's name, so
// googletest accepts only letters, digits and underscores in it and it must be unique in the
// table.
struct FreeCase {
    const char* name;
    std::vector<Point> path;
    std::vector<std::int32_t> recorded;
};

class FreeRecording : public RecorderTest, public testing::WithParamInterface<FreeCase> {};

// A direction per move of more than 20 pixels.
TEST_P(FreeRecording, Steps) {
    // The table is empty at the start, so the new symbol lands in row 0 and its directions belong
    // under key 1.
    RecordFree(GetParam().path);
    EXPECT_EQ(Row(0), GetParam().recorded);
    EXPECT_EQ(app.table.Count, 1);  // also without a direction, the symbol counts in memory
    const std::string text = DirectionsText(app.table, 0);
    // A symbol without directions leaves no trace in the file: neither its own key nor Num is
    // written, although Count in memory has gone up.
    if (text.empty()) {
        EXPECT_EQ(ReadMain("1"), "<none>");
    } else {
        EXPECT_TRUE(FileHas("1=" + text));
    }
    EXPECT_EQ(ReadMain("Num"), text.empty() ? "<none>" : "1");
}

// After a step the anchor is the cursor's position, not the old anchor plus 20: from 533, the
// point 553 is exactly 20 away and gives nothing, while from 532 it would be 21. One pixel at a
// time, steps fall at 21, 42, 63 and 84 pixels, and the next would need 105. The diagonals of 45,
// 135, 225 and 315 degrees lie halfway between multiples of 30, and the last row fixes which
// neighbour is taken.
INSTANTIATE_TEST_SUITE_P(
    Table, FreeRecording,
    testing::Values(FreeCase{"Exactly20PixelsIsNoStep", {kCentre, {532, 384}}, {}},
                    FreeCase{"TwentyOnePixelsIsOne", {kCentre, {533, 384}}, {0}},
                    FreeCase{"AnchorMovesToTheCursor", {kCentre, {533, 384}, {553, 384}}, {0}},
                    FreeCase{"SlowHundredPixelsGiveFour", Line(kCentre, 1, 0, 100), {0, 0, 0, 0}},
                    FreeCase{"DiagonalsAreQuantised",
                             {kCentre, {542, 354}, {512, 324}, {482, 354}, {512, 384}},
                             {30, 120, 240, 330}}),
    [](const testing::TestParamInfo<FreeCase>& param_info) { return param_info.param.name; });

// The cursor jumps to the middle of the monitor the pointer is on, and the step there is that
// monitor's: 30 pixels at 150 %.
TEST_F(RecorderTest, OnASecondMonitorTheCursorJumpsToItsMiddleAndStepsAtItsScale) {
    sys.screen.second = {1024, 0, 2944, 1080};
    // 144 dpi against the usual 96 is a factor of 1.5, which turns the 20-pixel step into 30.
    sys.screen.second_dpi = 144;
    sys.cursor.Set({2000, 900});
    // Half of 1024 + 2944 is 1984 and half of 1080 is 540.
    const Point middle{1984, 540};
    // The point 2014 is exactly 30 pixels from the anchor and gives nothing; 2045 is 61 from that
    // same anchor and gives a single 0; 509 is 31 above 540 and gives 90. With an unscaled step
    // the first two moves would both count and the row would be 0, 0, 90.
    sys.cursor.FollowPath({middle, {2014, 540}, {2045, 540}, {2045, 509}});
    AfterReads(4, [this] { Key(27); });
    User([this] { c.Button2.PerformClick(); });
    ASSERT_FALSE(sys.cursor.moves.empty());
    EXPECT_EQ(sys.cursor.moves.front(), middle);
    EXPECT_EQ(Row(0), (std::vector<std::int32_t>{0, 90}));  // 30 and 31 pixels: one step each
}

TEST_F(RecorderTest, ContinuingASymbolAppendsAndRewritesItsKey) {
    AddSymbol({0});
    AddSymbol({30, 30});
    AddSymbol({180});
    // Puts the symbol's earlier directions in the file, so that the check on key 2 shows the old
    // text being replaced.
    m.settings.WriteText("Main", "2", "30 30 ");
    c.List1.SetItemIndex(1);
    std::int32_t count_while_recording = -1;
    sys.pump.At(1, [&] { count_while_recording = app.table.Count; });
    sys.cursor.FollowPath({kCentre, {512, 359}});
    AfterReads(2, [this] { Key(27); });
    User([this] { List1DblClick(app); });

    // While a symbol is continued, Count drops to that symbol's index, here 1, just as it equals
    // the index of a new one. The symbols behind it must come back when the recording ends, hence
    // 3 below.
    EXPECT_EQ(count_while_recording, 1);
    EXPECT_TRUE(FileHas("2=30 30 90 "));
    EXPECT_EQ(ReadMain("Num"), "3");
    EXPECT_EQ(app.table.Count, 3);
    EXPECT_EQ(Row(1), (std::vector<std::int32_t>{30, 30, 90}));
    EXPECT_EQ(c.List1.items.size(), 3u);
    // The recording began from the symbol's present strokes.
    EXPECT_GE(Lines(kBlack).size(), 3u);
    ExpectIdleControls();
}

// A command key left in the file under the new symbol's number (a hand-edited file, a symbol
// without directions that was bound earlier) does not come back on the new symbol.
TEST_F(RecorderTest, ANewSymbolTakesNoCommandKeyLeftInTheFile) {
    // Command keys count from 0 and direction keys from 1, so A0 belongs to the same symbol as key
    // 1.
    m.settings.WriteText("Main", "A0", "C:\\stale.exe");
    RecordFree({kCentre, {542, 384}});
    EXPECT_EQ(app.table.Count, 1);
    EXPECT_TRUE(app.table.Commands[0].empty());
    EXPECT_FALSE(m.settings.KeyExists("Main", "A0"));
}

// A command bound to the line of the symbol being recorded (dropped on it, say) has no
// directions key to go with yet; Esc saves it with the symbol, so a restart keeps it.
TEST_F(RecorderTest, ACommandBoundDuringTheRecordingIsSavedWithTheSymbol) {
    // At this moment Count is still 0, so index 0 names a row that is not yet counted.
    sys.pump.At(1, [this] { AssignCommand(app, 0, "C:\\app.exe", "C:\\app.exe"); });
    RecordFree({kCentre, {542, 384}});
    EXPECT_EQ(app.table.Commands[0], "C:\\app.exe");
    EXPECT_EQ(m.settings.ReadText("Main", "A0", ""), "C:\\app.exe");
}

TEST_F(RecorderTest, DoubleClickWithNothingSelectedRecordsNothing) {
    AddSymbol({0});
    User([this] { List1DblClick(app); });
    EXPECT_FALSE(app.state.ReRecord);
    // No cursor read at all shows that the recording loop was never entered, not merely left
    // early.
    EXPECT_EQ(sys.cursor.reads, 0);
    EXPECT_EQ(c.Button2.caption, "Record");
}

class BackspaceTest : public RecorderTest {
protected:
    // Continues symbol 1 ({30, 30}) and presses Backspace three times without moving.
    void ContinueAndTakeBackThreeTimes() {
        AddSymbol({0}, "zero");
        AddSymbol({30, 30}, "one");
        AddSymbol({180}, "two");
        // The file matches the table built above, so the tests can tell a key that was rewritten
        // or moved from one left alone.
        File("[Main]\r\n1=0 \r\n2=30 30 \r\n3=180 \r\nA0=zero\r\nA1=one\r\nA2=two\r\nNum=3\r\n");
        c.List1.SetItemIndex(1);
        sys.cursor.Set(kCentre);
        for (int n = 1; n <= 3; ++n) {
            sys.pump.At(n, [this, n] {
                // The length is read before the key is sent, so the three turns see 2, 1 and 0.
                // The third press finds no direction left to take back and leads to the question.
                lengths_seen.push_back(app.table.Lengths[1]);
                if (n < 3) confirmations_seen = sys.dialogs.confirmations.size();
                Key(8);
            });
        }
        // No Esc is queued here: the third Backspace has to end the recording itself, whichever
        // way the question is answered.
        User([this] { List1DblClick(app); });
    }
    void File(const std::string& text) { m.File() = text; }

    std::vector<std::int32_t> lengths_seen;
    std::size_t confirmations_seen = 0;
};

TEST_F(BackspaceTest, BelowTheFirstDirectionCancelAnswerKeepsTheSymbol) {
    sys.dialogs.answer_ok = false;
    const std::string before = m.File();
    ContinueAndTakeBackThreeTimes();

    EXPECT_EQ(lengths_seen, (std::vector<std::int32_t>{2, 1, 0}));
    EXPECT_EQ(confirmations_seen, 0u);
    ASSERT_EQ(sys.dialogs.confirmations.size(), 1u);
    EXPECT_EQ(sys.dialogs.confirmations[0].first, "Deleting");
    EXPECT_EQ(app.table.Count, 3);
    // After Cancel the symbol stays in memory with no directions, while its key in the file still
    // holds 30 30.
    EXPECT_EQ(app.table.Lengths[1], 0);
    EXPECT_EQ(app.table.Directions[1][0], 30);  // given-up slots keep their values
    EXPECT_EQ(app.table.Commands[1], "one");
    EXPECT_EQ(c.List1.items.size(), 3u);
    EXPECT_TRUE(FileHas("2=30 30 "));  // nothing written
    EXPECT_EQ(ReadMain("Num"), "3");
    ExpectIdleControls();
}

TEST_F(BackspaceTest, BelowTheFirstDirectionOkDeletesTheSymbol) {
    ContinueAndTakeBackThreeTimes();
    // The symbol behind the deleted one moves up by one place in the table and in the file: key 3
    // becomes key 2, its command goes from index 2 to 1, the old last key disappears and Num
    // follows.
    EXPECT_EQ(app.table.Count, 2);
    EXPECT_EQ(Row(1), std::vector<std::int32_t>{180});
    EXPECT_EQ(ReadMain("2"), "180");
    EXPECT_EQ(ReadMain("a1"), "two");
    EXPECT_EQ(ReadMain("3"), "<none>");
    EXPECT_EQ(ReadMain("Num"), "2");
    EXPECT_EQ(c.List1.items, (std::vector<std::string>{"0", "1"}));
    ExpectIdleControls();
}

TEST_F(RecorderTest, BackspaceOnANewSymbolWithoutDirectionsOffersToDeleteIt) {
    AddSymbol({0});
    sys.cursor.Set(kCentre);
    sys.pump.At(2, [this] { Key(8); });
    User([this] { c.Button2.PerformClick(); });
    EXPECT_EQ(sys.dialogs.confirmations.size(), 1u);
    // The new symbol was never counted, so Count stays 1; its lines in both lists have to go
    // again.
    EXPECT_EQ(app.table.Count, 1);
    EXPECT_EQ(c.List1.items, std::vector<std::string>{"0"});
    EXPECT_EQ(c.List2.items.size(), 1u);
    ExpectIdleControls();
}

TEST_F(RecorderTest, ClickOnButton2WhileRecordingChangesNothing) {
    // The click arrives from the pump while the first click is still being handled. A nested
    // recording would show as a second jump to the centre and an additional line in the list.
    sys.pump.At(2, [this] { User([this] { c.Button2.PerformClick(); }); });
    RecordFree({kCentre, kCentre, kCentre, {537, 384}});
    EXPECT_EQ(sys.cursor.moves, std::vector<Point>{kCentre});
    EXPECT_EQ(c.List1.items, std::vector<std::string>{"0"});
    EXPECT_EQ(app.table.Count, 1);
    EXPECT_EQ(Row(0), std::vector<std::int32_t>{0});
    ExpectIdleControls();
}

TEST_F(RecorderTest, ExactRecordingCommitsOnlyOnClicksMadeDuringIt) {
    c.CB2.checked = true;
    app.state.StartX = 50;
    app.state.StartY = 50;
    // The flag must be dropped when the recording starts; left set, it would commit a direction
    // before the first real click, and the length seen at turn 2 would not be 0.
    app.state.SegmentClick = true;  // a click made before the recording
    c.Image1.origin = {100, 100};
    // Picture points (100, 50) twice: rightwards from the start; then (65, 0): upwards from
    // the first stroke's end.
    sys.cursor.FollowPath({{200, 150}, {200, 150}, {165, 100}});
    std::int32_t length_before_click = -1;
    Point candidate;
    sys.pump.At(2, [&] {
        length_before_click = app.table.Lengths[0];
        candidate = {app.state.CandidateX, app.state.CandidateY};
        User([this] { Image1MouseUp(app, MouseKey::Left); });
    });
    sys.pump.At(4, [this] { User([this] { Image1MouseUp(app, MouseKey::Left); }); });
    sys.pump.At(5, [this] { Key(27); });
    User([this] { c.Button2.PerformClick(); });

    EXPECT_EQ(length_before_click, 0);
    EXPECT_EQ(candidate, (Point{65, 50}));
    EXPECT_EQ(Row(0), (std::vector<std::int32_t>{0, 90}));
    EXPECT_TRUE(FileHas("1=0 90 "));
    // Exact recording measures from the start point and the pen, so unlike free recording it does
    // not move the cursor to the centre.
    EXPECT_TRUE(sys.cursor.moves.empty());
    EXPECT_EQ(c.Button2.caption, "Record");
    ExpectIdleControls();
}

class DirectionLimit : public RecorderTest, public testing::WithParamInterface<bool> {};

TEST_P(DirectionLimit, NoDirectionPastTheLastSlot) {
    const bool exact = GetParam();
    c.CB2.checked = exact;
    // With 100 directions there is room for one more, and three are attempted. The second symbol
    // sits in the next row, where a write past the end of row 0 would show.
    AddSymbol(std::vector<std::int32_t>(100, 0));
    AddSymbol({180});
    c.List1.SetItemIndex(0);
    if (exact) {
        c.Image1.origin = {0, 0};
        sys.cursor.Set({0, 0});
        for (int n = 1; n <= 3; ++n) {
            sys.pump.At(n, [this] { User([this] { Image1MouseUp(app, MouseKey::Left); }); });
        }
        sys.pump.At(4, [this] { Key(27); });
        User([this] { List1DblClick(app); });
    } else {
        // Three moves of 25 pixels upwards, each long enough for a step; the fourth read is the
        // last point of the path.
        sys.cursor.FollowPath(Line(kCentre, 0, -25, 3));
        AfterReads(4, [this] { Key(27); });
        User([this] { List1DblClick(app); });
    }
    EXPECT_EQ(app.table.Lengths[0], 101);
    EXPECT_EQ(app.table.Directions[1][0], 180);
    EXPECT_EQ(app.table.Lengths[1], 1);
    const std::string key = ReadMain("1");
    EXPECT_EQ(std::count(key.begin(), key.end(), ' '), 100);  // between 101 numbers
    ExpectIdleControls();
}

INSTANTIATE_TEST_SUITE_P(Recorders, DirectionLimit, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param_info) {
                             return param_info.param ? "Exact" : "Free";
                         });

TEST_F(RecorderTest, FullTableRefusesANewSymbolWithABeep) {
    // Fills the last row too, so a new symbol would have no row to go into. The refusal must come
    // before anything changes: no list line, no caption, no cleared picture, no cursor read.
    for (int i = 0; i < kMaxSymbols; ++i) AddSymbol({0});
    User([this] { c.Button2.PerformClick(); });
    EXPECT_EQ(sys.dialogs.beeps, 1);
    EXPECT_EQ(app.table.Count, kMaxSymbols);
    EXPECT_EQ(c.List1.items.size(), static_cast<std::size_t>(kMaxSymbols));
    EXPECT_EQ(c.Button2.caption, "Record");
    EXPECT_TRUE(c.List1.enabled);
    EXPECT_TRUE(app.state.Stopped);
    EXPECT_EQ(sys.cursor.reads, 0);
    EXPECT_TRUE(c.Image1.canvas.fills.empty());
}

TEST_F(RecorderTest, ScaleThatIsNoNumberNeitherStopsNorInterruptsARecording) {
    // A number of strokes that cannot occur here, so the check fails if the callback did not run.
    std::size_t strokes_while_no_number = 99;
    sys.pump.At(1, [this] { User([this] { c.SE.Type("-"); }); });
    sys.pump.At(2, [&] {
        strokes_while_no_number = Lines(kBlack).size();
        // Forgets the lines drawn so far, so that the next count holds only what typing a valid
        // scale draws.
        c.Image1.canvas.Reset();
        User([this] { c.SE.Type("15"); });
        EXPECT_EQ(Lines(kBlack).size(), 2u) << "drawn again once the scale is a number";
    });
    RecordFree({kCentre, {537, 384}, {537, 359}});

    EXPECT_EQ(strokes_while_no_number, 1u);
    EXPECT_TRUE(sys.dialogs.errors.empty());
    EXPECT_EQ(Row(0), (std::vector<std::int32_t>{0, 90}));
    EXPECT_TRUE(FileHas("1=0 90 "));
}

TEST_F(RecorderTest, EscWithAScaleThatIsNoNumberStillWritesTheSymbol) {
    // The scale sets how long the strokes are drawn. The directions come from the cursor's moves,
    // so saving them must not depend on it.
    c.SE.text = "x";
    RecordFree({kCentre, {537, 384}});
    EXPECT_TRUE(sys.dialogs.errors.empty());
    EXPECT_TRUE(FileHas("1=0 "));
    ExpectIdleControls();
}

TEST_F(RecorderTest, RefusedWriteOnEscIsReportedAndTheRecordingStillEnds) {
    m.store.refuse_writes = true;
    RecordFree({kCentre, {537, 384}});
    EXPECT_EQ(sys.dialogs.errors, std::vector<std::string>{"Unable to write to .\\gesture.ini."});
    // The symbol stays in memory although the file could not take it, and the error is reported
    // once.
    EXPECT_EQ(app.table.Count, 1);
    EXPECT_EQ(c.Button2.caption, "Record");
    ExpectIdleControls();
}

TEST_F(RecorderTest, KeysOutsideARecordingOnlyEndAPlayback) {
    AddSymbol({0});
    app.state.Playing = true;
    Key(27);
    Key(8);
    EXPECT_FALSE(app.state.Playing);
    EXPECT_EQ(app.table.Count, 1);
    EXPECT_TRUE(sys.dialogs.confirmations.empty());
    // Neither key may cause a write when no recording runs, so no file has been created.
    EXPECT_TRUE(m.store.files.empty());
}

TEST_F(RecorderTest, CheckingTheExactModeWritesAR) {
    User([this] { c.CB2.PerformClick(); });
    EXPECT_EQ(ReadMain("AR"), "yes");
    User([this] { c.CB2.PerformClick(); });
    EXPECT_EQ(ReadMain("AR"), "no");
}

// A language change renames Button2 to the idle caption of the new language; a click on it
// during the recording must not start a second one inside the first.
TEST_F(RecorderTest, Button2DuringARecordingStartsNothingWhateverItsCaption) {
    for (std::int32_t d : {0, 90, 180, 270}) AddSymbol({d});
    sys.pump.At(2, [this] {
        // Makes the button look idle in the other language, so a guard that compares captions
        // would let the click through. The four symbols added before put the new one in row 4,
        // under key 5.
        app.state.LanguageIndex = 1;
        c.Button2.caption = "Запись";
        User([this] { c.Button2.PerformClick(); });
    });
    RecordFree({kCentre, {537, 384}, {537, 384}, {537, 359}});
    EXPECT_EQ(sys.cursor.moves, std::vector<Point>{kCentre});
    EXPECT_EQ(app.table.Count, 5);
    EXPECT_EQ(c.List1.items.size(), 5u);
    EXPECT_EQ(c.List2.items.size(), 5u);
    EXPECT_EQ(Row(4), (std::vector<std::int32_t>{0, 90}));
    EXPECT_TRUE(FileHas("5=0 90 "));
    EXPECT_EQ(ReadMain("Num"), "5");
}

// The gesture button released while a recording runs ends no gesture: the user's next one
// would otherwise give up at its first pass.
TEST_F(RecorderTest, AGestureReleaseDuringARecordingLeavesTheNextGestureAlone) {
    c.UseMouse.checked = true;
    // The message delivered below has this same number, so it counts as the release of the gesture
    // button.
    app.GestureButton.UpMsg = 520;
    sys.pump.At(2, [this] { User([this] { WMHookEvent(app, 520, 0); }); });
    RecordFree({kCentre, kCentre, {537, 384}});
    EXPECT_FALSE(app.state.GestureEnded);
    EXPECT_TRUE(sys.desktop.foreground_calls.empty());
}

// Without a scale the end of the strokes is unknown; the candidate is still measured from
// where they ended, not from the start point.
TEST_F(RecorderTest, ExactRecordingWithAScaleThatIsNoNumberKeepsThePen) {
    c.CB2.checked = true;
    app.state.StartX = 50;
    app.state.StartY = 50;
    AddSymbol({0});
    c.List1.SetItemIndex(0);
    Point pen_without_scale;
    // The scale is still a number when the recording starts, so the end of the existing stroke is
    // worked out once before the text becomes unusable.
    sys.pump.At(1, [this] { User([this] { c.SE.Type("-"); }); });
    sys.pump.At(3, [&] {
        pen_without_scale = {app.state.PenX, app.state.PenY};
        Key(27);
    });
    User([this] { List1DblClick(app); });
    // One stroke of 15 to the right of the start (50, 50). Falling back to the start point would
    // give (50, 50) here.
    EXPECT_EQ(pen_without_scale, (Point{65, 50}));
    EXPECT_TRUE(sys.dialogs.errors.empty());
}

}  // namespace
}  // namespace quillo
