// Recognition through Button1Click: scripted cursor paths, the gesture end and other input
// delivered from the message pump at chosen passes.
#include <gtest/gtest.h>

#include "core/lost_release.h"
#include "engine_fixture.h"
#include "hookra/hook_protocol.h"
#include "input/hook_bridge.h"
#include "input/hook_watch.h"
#include "shell/localisation.h"
#include "symbols/recorder.h"

namespace quillo {
namespace {

struct Symbol {
    std::vector<std::int32_t> directions;
    std::string command;
    std::int32_t past_end = 0;
};

// Cursor moves of 25 pixels, screen y downwards.
enum Move { R, U, D };

std::vector<Point> PathOf(const std::vector<Move>& moves) {
    std::vector<Point> path{{500, 500}};
    for (Move move : moves) {
        Point p = path.back();
        if (move == R) p.x += 25;
        if (move == U) p.y -= 25;
        if (move == D) p.y += 25;
        path.push_back(p);
    }
    return path;
}

class RecogniserTest : public EngineTest {
protected:
    // Starts a recognition as the gesture button does and releases the button once the cursor
    // has gone the whole path.
    void Gesture(const std::vector<Point>& path) {
        sys.cursor.FollowPath(path);
        AfterReads(static_cast<int>(path.size()), [this] { app.state.GestureEnded = true; });
        User([this] {
            app.state.Stopped = true;
            sys.pump.Pump();
            c.Button1.PerformClick();
        });
    }
    std::vector<std::string> Launched() const {
        std::vector<std::string> files;
        for (const auto& opened : sys.shell.opened) files.push_back(opened.first);
        return files;
    }
};

struct RecogniseCase {
    const char* name;
    std::vector<Symbol> symbols;
    std::vector<Move> moves;
    std::string launched;  // empty: nothing
    int selected;          // in both lists afterwards; -1 for none
};

std::vector<std::int32_t> Rightwards101() {
    return std::vector<std::int32_t>(101, 0);
}
std::vector<Move> Right101(bool then_up) {
    std::vector<Move> moves(101, R);
    if (then_up) moves.push_back(U);
    return moves;
}

class Recognise : public RecogniserTest, public testing::WithParamInterface<RecogniseCase> {};

// On release the longest symbol whose directions have all been matched fires.
TEST_P(Recognise, OnRelease) {
    const RecogniseCase& t = GetParam();
    for (const Symbol& s : t.symbols) AddSymbol(s.directions, s.command, s.past_end);
    Gesture(PathOf(t.moves));

    EXPECT_EQ(Launched(), t.launched.empty() ? std::vector<std::string>{}
                                             : std::vector<std::string>{t.launched});
    EXPECT_EQ(c.List1.ItemIndex(), t.selected);
    EXPECT_EQ(c.List2.ItemIndex(), t.selected);
    EXPECT_TRUE(app.state.Stopped);
    EXPECT_FALSE(app.state.GestureEnded);
    EXPECT_EQ(c.Button1.caption, "Start");
    EXPECT_EQ(sys.tray.Image(), TrayIconImage::Program);
    EXPECT_TRUE(sys.dialogs.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Recognise,
    testing::Values(
        RecogniseCase{
            "EqualLengthsLowerIndexWins", {{{0}, "first"}, {{0}, "second"}}, {R}, "first", 0},
        RecogniseCase{"TieWinnerWithoutCommandGivesUp", {{{0}, ""}, {{0}, "second"}}, {R}, "", -1},
        RecogniseCase{
            "LongestWithoutCommandBlocks", {{{0}, "short"}, {{0, 90}, ""}}, {R, U}, "", -1},
        RecogniseCase{
            "TurnCompletesTheLonger", {{{0}, "short"}, {{0, 90}, "long"}}, {R, U}, "long", 1},
        RecogniseCase{
            "ReleaseBeforeTurnFiresShorter", {{{0}, "short"}, {{0, 90}, "long"}}, {R}, "short", 0},
        RecogniseCase{"TurnElsewhereResets", {{{0}, "right"}}, {R, D}, "", -1},
        RecogniseCase{"SlotPastEndKeepsComplete", {{{0}, "right", 90}}, {R, U}, "right", 0},
        // A symbol without directions (its key missing, or a recording ended at once) is
        // never complete: neither a plain click nor a stroke that matches nothing fires it.
        RecogniseCase{"LengthZeroNeverFiresOnAClick", {{{}, "zero"}}, {}, "", -1},
        RecogniseCase{"LengthZeroNeverFiresOnAStroke", {{{}, "zero"}, {{90}, "up"}}, {R}, "", -1},
        RecogniseCase{
            "LengthZeroDoesNotBlockAMatch", {{{}, "zero"}, {{0}, "right"}}, {R}, "right", 1},
        RecogniseCase{"NoSymbolsGivesUp", {}, {R}, "", -1},
        RecogniseCase{"FullLengthSymbolFires",
                      {{Rightwards101(), "long"}, {{90}, "up"}},
                      Right101(false),
                      "long",
                      0},
        // Row 1 begins with 90; the missing slot past a 101-direction symbol is not read
        // from there, so the turn upwards resets it.
        RecogniseCase{"SlotPastFullLengthMatchesNothing",
                      {{Rightwards101(), "long"}, {{90}, "up"}},
                      Right101(true),
                      "up",
                      1}),
    [](const testing::TestParamInfo<RecogniseCase>& param_info) { return param_info.param.name; });

TEST_F(RecogniserTest, SlowDragUnder21PixelsPerPassStillYieldsSteps) {
    AddSymbol({0, 0, 0}, "three");
    AddSymbol({0, 0, 0, 0}, "four");
    // 7 pixels per pass over 63 pixels: steps at 21, 42 and 63 only.
    Gesture(Line({300, 300}, 7, 0, 9));
    EXPECT_EQ(Launched(), std::vector<std::string>{"three"});
}

struct ScaleStepCase {
    std::uint32_t dpi;
    int length;  // of a stroke to the right, in physical pixels
    bool step;
};

// The step is 20 pixels at 100 % and grows with the DPI of the monitor the stroke is on, so a
// stroke of the same physical size counts the same at every scale.
TEST_F(RecogniserTest, TheStepScalesWithTheMonitorUnderThePointer) {
    const ScaleStepCase cases[] = {{96, 20, false},  {96, 21, true},   {120, 25, false},
                                   {120, 26, true},  {144, 30, false}, {144, 31, true},
                                   {192, 40, false}, {192, 41, true}};
    AddSymbol({0}, "right");
    for (const ScaleStepCase& tc : cases) {
        sys.shell.opened.clear();
        sys.screen.dpi = tc.dpi;
        Gesture({{300, 300}, {300 + tc.length, 300}});
        EXPECT_EQ(Launched().size(), tc.step ? 1u : 0u) << tc.length << " at " << tc.dpi;
    }
    // On a second monitor at 150 % beside a primary one at 100 %.
    sys.shell.opened.clear();
    sys.screen.dpi = 96;
    sys.screen.second = {1024, 0, 2944, 1080};
    sys.screen.second_dpi = 144;
    Gesture({{1500, 300}, {1530, 300}});
    EXPECT_TRUE(Launched().empty());
    Gesture({{1500, 300}, {1531, 300}});
    EXPECT_EQ(Launched(), std::vector<std::string>{"right"});
}

struct LanguageCase {
    int language;
    std::string waiting, stopped;
};

class RecogniserIn : public RecogniserTest, public testing::WithParamInterface<LanguageCase> {};

TEST_P(RecogniserIn, FiringShowsTheSymbolAndStops) {
    app.state.LanguageIndex = GetParam().language;
    app.state.StartX = 50;
    app.state.StartY = 50;
    AddSymbol({90}, "");
    AddSymbol({0, 90}, "C:\\Tools\\run.exe");
    std::string caption_while_waiting;
    TrayIconImage icon_while_waiting = TrayIconImage::Program;
    sys.pump.At(2, [&] {
        caption_while_waiting = c.Button1.caption;
        icon_while_waiting = sys.tray.Image();
    });
    Gesture(PathOf({R, U}));

    EXPECT_EQ(caption_while_waiting, GetParam().waiting);
    EXPECT_EQ(icon_while_waiting, TrayIconImage::Question);
    EXPECT_EQ(
        sys.shell.opened,
        (std::vector<std::pair<std::string, std::string>>{{"C:\\Tools\\run.exe", "C:\\Tools\\"}}));
    EXPECT_EQ(c.Button1.caption, GetParam().stopped);
    EXPECT_EQ(sys.tray.images,
              (std::vector<TrayIconImage>{TrayIconImage::Question, TrayIconImage::Program}));
    EXPECT_EQ(c.List1.ItemIndex(), 1);
    EXPECT_EQ(c.List2.ItemIndex(), 1);
    // The symbol view shows symbol 1: two strokes from the start point.
    auto strokes = Lines(kBlack);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[1].to, (Point{65, 35}));
}

INSTANTIATE_TEST_SUITE_P(Languages, RecogniserIn,
                         testing::Values(LanguageCase{0, "Waiting...", "Start"},
                                         LanguageCase{1, "Ожидание", "Старт"}),
                         [](const testing::TestParamInfo<LanguageCase>& param_info) {
                             return param_info.param.language == 0 ? "English" : "Russian";
                         });

TEST_F(RecogniserTest, ClickOnWaitingStopsWithoutLaunching) {
    AddSymbol({0}, "right");
    sys.cursor.FollowPath(PathOf({R}));
    sys.pump.At(3, [this] { User([this] { c.Button1.PerformClick(); }); });
    User([this] { c.Button1.PerformClick(); });

    EXPECT_TRUE(sys.shell.opened.empty());
    EXPECT_TRUE(app.state.Stopped);
    EXPECT_EQ(c.Button1.caption, "Start");
    EXPECT_EQ(sys.pump.pumps, 3);  // the loop ended at its next test
}

TEST_F(RecogniserTest, NestedGestureStartEndsTheOuterRecognitionToo) {
    AddSymbol({0}, "right");
    AddSymbol({90}, "up");
    // The outer recognition sees a move right, which completes "right"; a new gesture starts
    // before the release and moves up.
    sys.cursor.FollowPath({{0, 0}, {25, 0}, {25, 0}, {25, 0}, {25, -25}});
    int reads_when_nested_ended = -1;
    sys.pump.At(2, [&] {
        User([this] {
            app.state.Stopped = true;
            sys.pump.Pump();
            c.Button1.PerformClick();
        });
        reads_when_nested_ended = sys.cursor.reads;
    });
    AfterReads(5, [this] { app.state.GestureEnded = true; });
    User([this] { c.Button1.PerformClick(); });

    EXPECT_EQ(Launched(), std::vector<std::string>{"up"});
    EXPECT_EQ(sys.cursor.reads, reads_when_nested_ended);  // no pass of the outer loop after it
    EXPECT_TRUE(app.state.Stopped);
    EXPECT_EQ(c.Button1.caption, "Start");
}

TEST_F(RecogniserTest, DisabledButtonStartsNothing) {
    c.Button1.enabled = false;
    User([this] { c.Button1.PerformClick(); });
    EXPECT_TRUE(app.state.Stopped);
    EXPECT_EQ(sys.cursor.reads, 0);
    EXPECT_EQ(c.Button1.caption, "Start");
    EXPECT_TRUE(sys.tray.images.empty());
}

// A recording started from a waiting recognition's pumps ends it too. Whoever ends a recognition,
// the window then says "Start", the tray shows the program's icon, and nothing waits: the
// recognition's own closing click must not start a new one after the recording stopped it.
struct RecordingInsideCase {
    const char* name;
    bool released_first;  // the gesture was let go: the recording runs in the give-up pump
};

class RecordingInside : public RecogniserTest,
                        public testing::WithParamInterface<RecordingInsideCase> {};

TEST_P(RecordingInside, LeavesNothingWaiting) {
    AddSymbol({90}, "up");
    c.Button2.onClick = [this] { Button2Click(app); };
    auto record_until_esc = [this] {
        sys.pump.At(2, [this] { User([this] { FormKeyPress(app, 27); }); });
        User([this] { c.Button2.PerformClick(); });
    };
    if (GetParam().released_first) {
        sys.pump.When([this] { return app.state.GestureEnded; },
                      [&] { record_until_esc(); });
        Gesture(PathOf({R, R}));  // no symbol: the recognition gives up
    } else {
        sys.cursor.Set({500, 500});
        sys.pump.At(2, [&] { record_until_esc(); });
        User([this] { c.Button1.PerformClick(); });
    }

    EXPECT_TRUE(app.state.Stopped);
    EXPECT_EQ(c.Button1.caption, "Start");
    ASSERT_FALSE(sys.tray.images.empty());
    EXPECT_EQ(sys.tray.images.back(), TrayIconImage::Program);
    EXPECT_TRUE(Launched().empty());
    // The next click of "Start" starts a recognition, as it says.
    sys.pump.At(sys.pump.pumps + 2, [this] { User([this] { c.Button1.PerformClick(); }); });
    User([this] { c.Button1.PerformClick(); });
    EXPECT_EQ(c.Button1.caption, "Start");
    EXPECT_TRUE(app.state.Stopped);
}

INSTANTIATE_TEST_SUITE_P(Ends, RecordingInside,
                         testing::Values(RecordingInsideCase{"WhileWaiting", false},
                                         RecordingInsideCase{"AfterTheRelease", true}),
                         [](const testing::TestParamInfo<RecordingInsideCase>& param_info) {
                             return std::string(param_info.param.name);
                         });

// The symbol a stroke has drawn is deleted while the recognition waits for its release (the
// user deletes it from a box the window shows meanwhile): the rows below it move up, and the
// stroke's progress moves with them. The symbol now on its row, which the stroke never drew,
// does not fire.
TEST_F(RecogniserTest, ASymbolDeletedDuringTheStrokeTakesItsProgressAlong) {
    AddSymbol({0}, "C:\\Tools\\right.exe");
    AddSymbol({90}, "C:\\Tools\\up.exe");
    AddSymbol({0}, "C:\\Tools\\right-too.exe");
    AfterReads(2, [this] {
        User([this] {
            c.List1.SetItemIndex(0);
            c.Button3.PerformClick();
        });
    });
    Gesture(PathOf({R}));

    EXPECT_EQ(app.table.Count, 2);
    EXPECT_EQ(Launched(), std::vector<std::string>{"C:\\Tools\\right-too.exe"});
}

// An error raised in a pass (the scale box holds no number when the fired symbol is drawn) is
// reported by the window; the recognition is over all the same: the trail gone, nothing waits.
TEST_F(RecogniserTest, AnErrorRaisedInAPassEndsTheRecognition) {
    AddSymbol({0}, "C:\\Tools\\run.exe");
    c.SE.text = "abc";
    Gesture(PathOf({R}));

    EXPECT_EQ(Launched(), std::vector<std::string>{"C:\\Tools\\run.exe"});
    EXPECT_EQ(sys.dialogs.errors, std::vector<std::string>{"'abc' is not a valid integer value."});
    EXPECT_TRUE(app.state.Stopped);
    EXPECT_FALSE(app.PressedStroke);
    EXPECT_EQ(c.Button1.caption, "Start");
    EXPECT_EQ(sys.tray.images.back(), TrayIconImage::Program);
}

// A language chosen while a recognition waits: the button still says it waits, in that language,
// and a click on it stops the recognition.
TEST_F(RecogniserTest, ALanguageChosenWhileWaitingKeepsTheWaitingCaption) {
    c.Lang.items = {"English", "Russian"};
    sys.cursor.Set({500, 500});
    std::string while_waiting;
    sys.pump.At(2, [&] {
        User([this] {
            c.Lang.SetItemIndex(1);
            LangChange(app);
        });
        while_waiting = c.Button1.caption;
    });
    sys.pump.At(3, [this] { User([this] { c.Button1.PerformClick(); }); });
    User([this] { c.Button1.PerformClick(); });

    EXPECT_EQ(while_waiting, "Ожидание");
    EXPECT_EQ(c.Button1.caption, "Старт");
    EXPECT_TRUE(app.state.Stopped);
    EXPECT_EQ(sys.tray.images.back(), TrayIconImage::Program);
}

// Reports of the hook library that queued up while the program's thread was busy (a fade-out
// blocks it for a second) take effect one after the other, in the order they came.
class QueuedReportsTest : public RecogniserTest {
protected:
    QueuedReportsTest() {
        c.UseMiddle.SetChecked(true);
        c.UseMouse.SetChecked(true);
        SelectGestureButton(app, 2);
    }
    // The report as the window hands it over.
    std::function<void()> Report(std::int32_t message) {
        return [this, message] { User([this, message] { WMHookEvent(app, message, 0); }); };
    }
    // Once the stroke is seen: its release, a second press and that one's release all wait at
    // once.
    void QueueReleaseThenAClick() {
        for (std::int32_t message : {520, 519, 520}) sys.pump.Report(1, Report(message));
    }
    // The main loop, taking what is still queued.
    void MainLoop() {
        for (int i = 0; i < 5; ++i) sys.pump.Pump();
    }
};

TEST_F(QueuedReportsTest, AStrokeAndAClickEachEndTheirRecognition) {
    AddSymbol({0}, "right");
    // A stroke drawn while the thread was blocked, then a click: the stroke's press is taken;
    // its release, and the click's press, release and replay request, wait behind it. The
    // cursor has stopped by then, so neither launches anything.
    for (std::int32_t message : {520, 519, 520, 1126}) sys.pump.Report(1, Report(message));
    Report(519)();
    MainLoop();

    EXPECT_TRUE(app.state.Stopped);
    EXPECT_FALSE(app.state.GestureEnded);
    EXPECT_EQ(c.Button1.caption, "Start");
    EXPECT_EQ(sys.desktop.clicks, std::vector<MouseButton>{MouseButton::Middle});
    EXPECT_TRUE(Launched().empty());
}

TEST_F(QueuedReportsTest, GesturesQueuedBackToBackEachTakeEffect) {
    AddSymbol({0}, "right");
    sys.cursor.FollowPath(PathOf({R, R}));
    AfterReads(2, [this] { QueueReleaseThenAClick(); });
    Report(519)();
    EXPECT_EQ(Launched(), std::vector<std::string>{"right"});  // before the second press
    MainLoop();

    // The second gesture had no stroke: it ends without a launch, and nothing is left running.
    EXPECT_EQ(Launched(), std::vector<std::string>{"right"});
    EXPECT_TRUE(app.state.Stopped);
    EXPECT_FALSE(app.state.GestureEnded);
    EXPECT_EQ(c.Button1.caption, "Start");
}

TEST_F(QueuedReportsTest, AReleaseEndsThePauseItArrivesIn) {
    AddSymbol({0}, "right");
    sys.cursor.FollowPath(PathOf({R, R}));
    std::uint32_t released_at = 0;
    AfterReads(3, [this, &released_at] {
        released_at = sys.clock.now;
        sys.pump.Report(1, Report(520));
    });
    Report(519)();

    EXPECT_EQ(Launched(), std::vector<std::string>{"right"});
    EXPECT_GT(released_at, 0u);             // the passes before it paused
    EXPECT_EQ(sys.clock.now, released_at);  // from the release to the launch, none did
}

TEST_F(QueuedReportsTest, AScriptCommandHasStartedBeforeTheNextPressIsTaken) {
    // A script command pumps messages while it runs: the next press waits all the same.
    AddSymbol({0}, "*Right,,keys a");
    sys.cursor.FollowPath(PathOf({R, R}));
    AfterReads(2, [this] { QueueReleaseThenAClick(); });
    Report(519)();
    MainLoop();

    EXPECT_EQ(sys.shell.scripts, std::vector<std::string>{"*Right,,keys a"});
    EXPECT_TRUE(app.state.Stopped);
    EXPECT_EQ(c.Button1.caption, "Start");
}

// The release of a stroke that reaches the system but not the hooks (let go over an elevated
// window, on a secure desktop, after a hook was dropped): the stroke ends within a few passes of
// that input, its trail goes, nothing launches, the library forgets the press, and the next
// stroke works.
TEST_F(QueuedReportsTest, AReleaseTheHooksNeverSawLaunchesNothing) {
    AddSymbol({0}, "right");
    app.TrailOn = true;
    sys.cursor.FollowPath(PathOf({R, R, R}));
    std::uint32_t unseen_at = 0;
    AfterReads(3, [this, &unseen_at] {
        unseen_at = sys.clock.now;
        sys.hooks.sighting = {unseen_at + kUnseenSettleMs, unseen_at, unseen_at - 100,
                              unseen_at - 100};
    });
    Report(519)();
    MainLoop();

    EXPECT_TRUE(Launched().empty());
    EXPECT_TRUE(app.state.Stopped);
    EXPECT_FALSE(app.state.GestureEnded);
    EXPECT_FALSE(sys.trail.visible);
    EXPECT_EQ(c.Button1.caption, "Start");
    EXPECT_EQ(sys.hooks.calls, std::vector<std::string>{"ForgetHeldPress"});
    EXPECT_FALSE(app.PressHeld);
    EXPECT_FALSE(app.StrokeLost);

    // The hooks see input again: the next stroke launches.
    sys.hooks.sighting = {};
    sys.cursor.FollowPath(PathOf({R, R}));
    const int reads = sys.cursor.reads;
    AfterReads(reads + 2, [this] { sys.pump.Report(1, Report(520)); });
    Report(519)();
    EXPECT_EQ(Launched(), std::vector<std::string>{"right"});
}

// The stroke's release is taken, and a look finds input the hooks never saw (the mouse hook was
// dropped just after the release): the timer's look in the release handler's own pump, or in
// the same pump after it, or the session left then. The stroke had ended whole: it launches.
enum class UnseenLook { InTheReleasesPump, TimerAfterIt, SessionLeftAfterIt };

class UnseenAfterTheRelease : public QueuedReportsTest,
                              public testing::WithParamInterface<UnseenLook> {
protected:
    void Look() {
        const std::uint32_t now = sys.clock.now;
        sys.hooks.sighting = {now + kUnseenSettleMs, now, now - 100, now - 100};
        User([this] {
            if (GetParam() == UnseenLook::SessionLeftAfterIt) {
                SessionLeft(app);
            } else {
                WatchHooks(app);
            }
        });
    }
};

std::string UnseenLookName(const testing::TestParamInfo<UnseenLook>& info) {
    switch (info.param) {
        case UnseenLook::InTheReleasesPump:
            return "InTheReleasesPump";
        case UnseenLook::TimerAfterIt:
            return "TimerAfterIt";
        case UnseenLook::SessionLeftAfterIt:
            return "SessionLeftAfterIt";
    }
    return "";
}

TEST_P(UnseenAfterTheRelease, LosesNothing) {
    AddSymbol({0}, "right");
    app.TrailOn = true;
    sys.cursor.FollowPath(PathOf({R, R}));
    AfterReads(2, [this] {
        sys.pump.Report(1, [this] {
            if (GetParam() == UnseenLook::InTheReleasesPump) {
                sys.pump.At(1, [this] { Look(); });  // the handler pumps before it ends the stroke
                Report(520)();
            } else {
                Report(520)();
                Look();
            }
        });
    });
    Report(519)();

    EXPECT_EQ(Launched(), std::vector<std::string>{"right"});
    EXPECT_FALSE(sys.trail.visible);
    EXPECT_TRUE(app.state.Stopped);
    EXPECT_FALSE(app.ReleaseInHand);
}

INSTANTIATE_TEST_SUITE_P(Looks, UnseenAfterTheRelease,
                         testing::Values(UnseenLook::InTheReleasesPump, UnseenLook::TimerAfterIt,
                                         UnseenLook::SessionLeftAfterIt),
                         UnseenLookName);

// The gesture button pressed while the library still held its press: the library says the
// release was lost, and reports the new press. The wandering stroke launches nothing; the new
// one is a gesture of its own.
TEST_F(QueuedReportsTest, APressWhileHeldIsNoReleaseOfTheStrokeBefore) {
    AddSymbol({0}, "right");
    AddSymbol({90}, "up");
    sys.cursor.FollowPath(PathOf({R, R, U, U, U, U, U, U}));
    AfterReads(3, [this] {
        sys.pump.Report(1, Report(hookproto::kGestureLost));
        sys.pump.Report(1, Report(519));
    });
    AfterReads(9, [this] { sys.pump.Report(1, Report(520)); });
    Report(519)();
    MainLoop();

    EXPECT_EQ(Launched(), std::vector<std::string>{"up"});
    EXPECT_TRUE(app.state.Stopped);
    EXPECT_EQ(c.Button1.caption, "Start");
    EXPECT_TRUE(sys.hooks.calls.empty());  // the library forgot the press by itself
}

}  // namespace
}  // namespace quillo
