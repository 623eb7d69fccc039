// The trail of a stroke, watched through the gesture button's reports as the hook library posts
// them: where it shows, what it names, when it goes, and that it changes nothing of what the
// recognition does.
#include "symbols/trail.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "hookra/hook_protocol.h"
#include "input/hook_bridge.h"
#include "storage/settings_keys.h"

namespace quillo {
namespace {

constexpr std::int32_t kMiddleDown = hookproto::kMiddleDown, kMiddleUp = hookproto::kMiddleUp;
constexpr std::int32_t kShiftKey = hookproto::kShiftKey;
constexpr std::int32_t kReleased = static_cast<std::int32_t>(0x80000000u);

class TrailTest : public EngineTest {
protected:
    TrailTest() {
        c.UseMiddle.SetChecked(true);
        c.UseMouse.SetChecked(true);
        SelectGestureButton(app, 2);
        c.CheckBox3.checked = true;
        c.CheckBox3.onClick = [this] { CheckBox3Click(app); };
        AddSymbol({0}, "C:\\Tools\\right.exe");
        AddSymbol({0, 90}, "*Up,,keys ^c");
    }
    std::function<void()> Report(std::int32_t message, std::int32_t lParam = 0) {
        return [this, message, lParam] {
            User([this, message, lParam] { WMHookEvent(app, message, lParam); });
        };
    }
    // A press of the gesture button, the cursor along `path`, and the release once it has gone
    // the whole path. `during(read)` runs at each cursor read.
    void Stroke(const std::vector<Point>& path,
                std::function<void(int)> during = [](int) {}) {
        sys.cursor.FollowPath(path);
        const int reads = static_cast<int>(path.size());
        const int before = sys.cursor.reads;  // reads are counted from this stroke's first
        for (int r = 2; r <= reads; ++r) AfterReads(before + r, [during, r] { during(r); });
        AfterReads(before + reads + 1, [this] { sys.pump.Report(1, Report(kMiddleUp)); });
        Report(kMiddleDown)();
    }
    std::vector<std::string> Launched() const {
        std::vector<std::string> files;
        for (const auto& opened : sys.shell.opened) files.push_back(opened.first);
        return files;
    }
};

TEST_F(TrailTest, FollowsTheStrokeNamesWhatWouldFireAndGoesAtTheRelease) {
    // Right 30 px, then up 30 px: nothing complete, then "right", then the two-step symbol.
    const std::vector<Point> path = {{400, 400}, {410, 400}, {430, 400}, {430, 385}, {430, 370}};
    struct Seen {
        bool visible, complete;
        std::string label;
        std::size_t points;
    };
    std::vector<Seen> seen;
    Stroke(path, [&](int) {
        seen.push_back({sys.trail.visible, sys.trail.complete, sys.trail.label,
                        sys.trail.points.size()});
    });

    // Seen by the pump of each pass, after it drew the cursor it read: at 10, 30, 30 and 45 px.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FALSE(seen[0].visible);  // 10 px: inside the click distance, still a click
    EXPECT_TRUE(seen[1].visible);   // 30 px right: one step, "right" complete
    EXPECT_TRUE(seen[1].complete);
    EXPECT_EQ(seen[1].label, "right.exe");
    EXPECT_EQ(seen[1].points, 3u);  // the press point and every sample since
    EXPECT_EQ(seen[2].label, "right.exe");  // 15 px up: no step yet
    EXPECT_EQ(seen[3].label, "keys ^c");    // the turn completes the longer symbol
    EXPECT_EQ(sys.trail.points, path);

    // Gone at the release; the launch is the recognition's own.
    EXPECT_FALSE(sys.trail.visible);
    EXPECT_EQ(sys.trail.hides, 1);
    EXPECT_EQ(Launched(), std::vector<std::string>{});
    EXPECT_EQ(sys.shell.scripts, std::vector<std::string>{"*Up,,keys ^c"});
    // Each update hands over only the new part, except the first and the change of colour.
    EXPECT_EQ(sys.trail.full_draws, 1);
    EXPECT_EQ(sys.trail.inconsistent, 0);
}

// A program may take a while to start: the trail is gone before it is asked to. A script is only
// handed to its engine; a box saying the engine refused it never shows over the trail.
TEST_F(TrailTest, GoneBeforeAProgramStartsAndBeforeAnyBox) {
    std::vector<bool> trail_at_launch, trail_at_box;
    sys.shell.while_launching = [&](const std::string&) {
        trail_at_launch.push_back(sys.trail.visible);
    };
    sys.dialogs.while_script_error_open = [&](const std::string&) {
        trail_at_box.push_back(sys.trail.visible);
    };
    Stroke(Line({300, 300}, 25, 0, 3));
    EXPECT_EQ(trail_at_launch, std::vector<bool>{false});

    sys.shell.script_result = false;  // the engine refuses the command
    Stroke({{400, 400}, {430, 400}, {430, 370}});
    ASSERT_EQ(sys.shell.scripts, std::vector<std::string>{"*Up,,keys ^c"});
    EXPECT_EQ(trail_at_box, std::vector<bool>{false});
    EXPECT_FALSE(sys.trail.visible);
}

TEST_F(TrailTest, GreyWithoutALabelWhileNothingWouldFire) {
    // Down: no symbol goes down. Six passes 10 ms apart, each with a new sample: the window
    // takes new segments at most every 15 ms, so every other pass, and never skips a point.
    Stroke(Line({300, 300}, 0, 25, 6));
    EXPECT_GE(sys.trail.updates, 3);
    EXPECT_LE(sys.trail.updates, 4);  // the last sample waits for its frame
    EXPECT_EQ(sys.trail.points, Line({300, 300}, 0, 25, 6));
    EXPECT_FALSE(sys.trail.complete);
    EXPECT_EQ(sys.trail.label, "");
    EXPECT_FALSE(sys.trail.visible);
    EXPECT_TRUE(Launched().empty());
}

// What shows nothing at all, and ends as it did without the trail.
TEST_F(TrailTest, NothingShowsForAClickButton1OrTrailOff) {
    // A plain click: press and release without leaving the click distance.
    Stroke({{200, 200}, {205, 203}, {208, 200}});
    EXPECT_EQ(sys.trail.updates, 0);

    // Button1 clicked in the window: the cursor moves, but no button draws a stroke.
    sys.cursor.FollowPath(Line({300, 300}, 25, 0, 3));
    AfterReads(5, [this] { app.state.GestureEnded = true; });
    User([this] { c.Button1.PerformClick(); });
    EXPECT_EQ(sys.trail.updates, 0);
    EXPECT_EQ(Launched(), std::vector<std::string>{"C:\\Tools\\right.exe"});

    // Trail switched off: a stroke that launches paints nothing.
    c.CheckBox3.PerformClick();
    Stroke(Line({300, 300}, 25, 0, 3));
    EXPECT_EQ(sys.trail.updates, 0);
    EXPECT_EQ(Launched(), (std::vector<std::string>{"C:\\Tools\\right.exe",
                                                    "C:\\Tools\\right.exe"}));
}

TEST_F(TrailTest, ShiftDuringTheStrokeTakesTheTrailAway) {
    Stroke(Line({300, 300}, 25, 0, 6), [this](int read) {
        if (read == 3) {
            EXPECT_TRUE(sys.trail.visible);
            sys.pump.Report(1, Report(kShiftKey));
        }
        // Shift up again: the stroke it interrupted does not come back.
        if (read == 5) sys.pump.Report(1, Report(kShiftKey, kReleased));
        // The report is taken by the pass after the one that queued it.
        if (read >= 5) {
            EXPECT_FALSE(sys.trail.visible) << read;
        }
    });
    EXPECT_FALSE(sys.trail.visible);
    EXPECT_GE(sys.trail.hides, 1);
}

// Switched off in the middle of a stroke, the trail goes at once, not at the next pass.
TEST_F(TrailTest, SwitchedOffDuringAStrokeItGoesAtOnce) {
    std::vector<bool> after_click;
    Stroke(Line({300, 300}, 25, 0, 4), [&](int read) {
        if (read != 3) return;
        ASSERT_TRUE(sys.trail.visible);
        c.CheckBox3.PerformClick();
        after_click.push_back(sys.trail.visible);
    });
    EXPECT_EQ(after_click, std::vector<bool>{false});
    EXPECT_FALSE(sys.trail.visible);
    EXPECT_EQ(sys.shell.opened.size(), 1u);  // the stroke still launches
}

// A second press of the gesture button while a stroke's trail shows (that stroke's release never
// came, and the library did not say so) begins a new stroke: the old trail goes at once, and the
// new press, a click, shows none.
TEST_F(TrailTest, APressDuringAStrokeTakesItsTrailAwayAndTheClickShowsNone) {
    std::vector<bool> shown_after_press;
    Stroke({{300, 300}, {325, 300}, {350, 300}, {350, 300}, {350, 300}, {350, 300}, {350, 300}},
           [&](int read) {
               if (read == 3) {
                   EXPECT_TRUE(sys.trail.visible);
                   sys.pump.Report(1, Report(kMiddleDown));
               }
               // The press is taken by the pass after the one that queued it.
               if (read >= 5) shown_after_press.push_back(sys.trail.visible);
           });
    ASSERT_FALSE(shown_after_press.empty());
    EXPECT_EQ(std::count(shown_after_press.begin(), shown_after_press.end(), true), 0);
    EXPECT_FALSE(sys.trail.visible);
}

// Button1 clicked from the keyboard while the gesture button is still held stops the
// recognition: the stroke's trail goes with it, not only at the next stroke.
TEST_F(TrailTest, AStrokeStoppedWithButton1TakesItsTrailAlong) {
    std::vector<bool> shown_at_click;
    Stroke(Line({300, 300}, 25, 0, 6), [&](int read) {
        if (read != 3) return;
        shown_at_click.push_back(sys.trail.visible);
        c.Button1.PerformClick();
    });
    EXPECT_EQ(shown_at_click, std::vector<bool>{true});
    EXPECT_TRUE(app.state.Stopped);
    EXPECT_FALSE(sys.trail.visible);
}

TEST_F(TrailTest, TheCheckBoxWritesTheSettingAtOnceAndStartUpReadsIt) {
    m.File() = "[Main]\r\nTrail=0\r\n";
    TrailSetupRead(app);
    EXPECT_FALSE(app.TrailOn);
    EXPECT_FALSE(c.CheckBox3.checked);
    EXPECT_EQ(m.File(), "[Main]\r\nTrail=0\r\n");  // reading it writes nothing

    c.CheckBox3.PerformClick();
    EXPECT_TRUE(app.TrailOn);
    EXPECT_EQ(app.settings.ReadText(keys::kMain, keys::kTrail, ""), "1");
    c.CheckBox3.PerformClick();
    EXPECT_EQ(app.settings.ReadText(keys::kMain, keys::kTrail, ""), "0");

    // Only "0" is off.
    for (const char* value : {"1", "yes", "", "00"}) {
        m.File() = std::string("[Main]\r\nTrail=") + value + "\r\n";
        TrailSetupRead(app);
        EXPECT_TRUE(app.TrailOn) << value;
    }
}

// The label names what would fire now, whatever the stroke before showed, and follows a command
// bound to that symbol while the stroke is drawn.
TEST_F(TrailTest, TheLabelNamesWhatWouldFireNowNotWhatTheLastStrokeShowed) {
    struct Case {
        const char* name;
        std::vector<Point> first, second;
        const char* label;  // of the second stroke, once past the click distance
    };
    const std::vector<Point> right = Line({300, 300}, 25, 0, 3);
    const std::vector<Point> down = Line({300, 300}, 0, 25, 3);
    for (const Case& k : {Case{"right after right", right, right, "right.exe"},
                          Case{"right after down", down, right, "right.exe"},
                          Case{"down after right", right, down, ""}}) {
        Stroke(k.first);
        std::vector<std::string> labels;
        Stroke(k.second, [&](int read) {
            if (read >= 3) labels.push_back(sys.trail.label);
        });
        ASSERT_FALSE(labels.empty()) << k.name;
        for (const std::string& label : labels) EXPECT_EQ(label, k.label) << k.name;
    }

    // Bound anew in the middle of the stroke: the next pass names the new command.
    std::vector<std::string> labels;
    Stroke(Line({300, 300}, 25, 0, 5), [&](int read) {
        if (read == 3) app.table.Commands[0] = "C:\\Tools\\other.exe";
        labels.push_back(sys.trail.label);
    });
    ASSERT_GE(labels.size(), 4u);
    EXPECT_EQ(labels[1], "right.exe");  // the pass before the binding
    EXPECT_EQ(labels.back(), "other.exe");
    EXPECT_EQ(Launched().back(), "C:\\Tools\\other.exe");
}

// Windows' tick count moves in steps of 15 or 16 ms: each such step is a frame, so a stroke
// drawn at the tick's pace updates the window at every pass.
TEST_F(TrailTest, EveryTickOfTheSystemClockIsAFrame) {
    const std::vector<Point> path = Line({300, 300}, 0, 20, 9);
    std::uint32_t tick = 100000;
    int passes_shown = 0;
    int updates_then = 0;
    Stroke(path, [&](int read) {
        // The pass after this read finds the clock one system tick on.
        tick += read % 2 == 0 ? 15 : 16;
        sys.clock.now = tick;
        if (sys.trail.visible) {
            ++passes_shown;
            if (passes_shown == 1) updates_then = sys.trail.updates;
        }
    });
    ASSERT_GE(passes_shown, 5);
    // Every pass after the first one shown drew its new point.
    EXPECT_EQ(sys.trail.updates - updates_then, passes_shown - 1);
    EXPECT_EQ(sys.trail.inconsistent, 0);
}

// While the pointer rests, the window is handed nothing: no new point, no new colour or label.
TEST_F(TrailTest, APointerAtRestHandsNoFrame) {
    std::vector<Point> path = Line({300, 300}, 25, 0, 4);
    const int moving = static_cast<int>(path.size());
    path.insert(path.end(), 10, path.back());
    int updates_at_rest = -1;
    Stroke(path, [&](int read) {
        sys.clock.now += 16;
        if (read == moving + 1) updates_at_rest = sys.trail.updates;
    });
    ASSERT_GT(updates_at_rest, 0);
    // The frame that the last moving sample waited for may come once; nothing after it.
    EXPECT_LE(sys.trail.updates - updates_at_rest, 1);
    EXPECT_EQ(sys.trail.idle, 0);
    EXPECT_EQ(Launched(), std::vector<std::string>{"C:\\Tools\\right.exe"});
}

// A stroke long enough that the trail thins its points keeps every frame consistent: nothing is
// claimed drawn that was not handed over, and the window ends with both ends of the stroke.
TEST_F(TrailTest, AStrokeLongEnoughToThinKeepsItsFramesConsistent) {
    std::vector<Point> path = {{300, 300}, {330, 300}};
    for (int i = 0; i < 3000; ++i) path.push_back({330 + (i % 2), 300 + i % 7});
    Stroke(path, [&](int read) { sys.clock.now += 16 + read % 2; });
    EXPECT_EQ(sys.trail.inconsistent, 0);
    EXPECT_GT(sys.trail.updates, 100);
    EXPECT_EQ(Launched(), std::vector<std::string>{"C:\\Tools\\right.exe"});
}

// The release that the library reports ends the stroke it belongs to, also when the user chose
// another gesture button while the program was handling it: the stroke launches and the
// recogniser stops, never left waiting for a release that will not come.
TEST_F(TrailTest, TheReleaseEndsItsStrokeAlsoWhenAnotherButtonIsChosenMeanwhile) {
    RadioButton::Group({&c.UseLeft, &c.UseMiddle, &c.UseRight});
    c.UseLeft.onClick = [this] { UseLeftClick(app); };
    const std::vector<Point> path = Line({300, 300}, 25, 0, 3);
    sys.cursor.FollowPath(path);
    const int reads = static_cast<int>(path.size());
    AfterReads(reads + 1, [this] {
        sys.pump.Report(1, [this] {
            // Handling the release pumps; the user's click on the left button arrives there.
            sys.pump.At(1, [this] { User([this] { c.UseLeft.PerformClick(); }); });
            User([this] { WMHookEvent(app, kMiddleUp, 0); });
        });
    });
    Report(kMiddleDown)();
    EXPECT_TRUE(c.UseLeft.Checked());
    EXPECT_EQ(Launched(), std::vector<std::string>{"C:\\Tools\\right.exe"});
    EXPECT_TRUE(app.state.Stopped);
    EXPECT_FALSE(sys.trail.visible);
}

TEST(TrailPath, AVeryLongStrokeKeepsItsEndsAndItsShape) {
    TrailPath path;
    for (int i = 0; i < 5000; ++i) path.Add({i, 2 * i});
    ASSERT_LE(path.Count(), TrailPath::kCapacity);
    EXPECT_GT(path.Count(), TrailPath::kCapacity / 2);
    EXPECT_EQ(path.Points()[0], (Point{0, 0}));
    EXPECT_EQ(path.Points()[path.Count() - 1], (Point{4999, 9998}));
    for (std::size_t i = 1; i < path.Count(); ++i) {
        EXPECT_LT(path.Points()[i - 1].x, path.Points()[i].x);
        EXPECT_EQ(path.Points()[i].y, 2 * path.Points()[i].x);
    }
    EXPECT_FALSE(path.Add({4999, 9998}));  // the pointer at rest adds nothing
}

}  // namespace
}  // namespace quillo
