#include "shell/tray_and_fading.h"

#include <gtest/gtest.h>

#include "shell/excluded_dialog.h"
#include "shell/main_form.h"
#include "shell_fixture.h"

namespace quillo {
namespace {

// A tick clock that moves on by `step` milliseconds at every reading, as a machine busy in a
// fade loop sees it.
class SteppingClock : public Clock {
public:
    void Sleep(std::uint32_t ms) override { now += ms; }
    std::uint32_t TickCount() override {
        now += step;
        return now;
    }
    std::uint32_t now = 0;
    std::uint32_t step = 250;
};

class TrayTest : public testing::Test, public ShellFixture {
protected:
    TrayTest() {
        c.Form.visible = false;
        app.state.FadeMode = kFadeOff;
        sys.cursor.Set({700, 740});
    }
};

// The same window with the stepping clock in place of the fixture's clock.
class FadeTest : public TrayTest {
protected:
    SteppingClock clock;
    App faded{Platform{sys.cursor, clock, sys.pump, sys.screen, sys.dialogs, sys.shell, sys.desktop,
                       sys.autostart, sys.hooks, sys.tray, sys.process, sys.trail, sys.path},
              c.refs, m.settings};
    FadeTest() {
        faded.state.FadeMode = kFadeOn;
        faded.state.Initialised = true;
        c.Button4.onClick = [this] { Button4Click(faded); };
    }
};

struct TrayCase {
    const char* name;
    bool visible;
    int lParam;
    bool visible_after;
    int foreground_requests;
    std::size_t popups;
};

TEST_F(TrayTest, LeftPressRestoresAHiddenWindowRightPressOpensTheMenu) {
    const TrayCase cases[] = {
        {"left on hidden", false, 513, true, 1, 0},
        {"left on visible does nothing", true, 513, true, 0, 0},
        {"right on hidden", false, 516, false, 1, 1},
        {"right on visible", true, 516, true, 1, 1},
        {"double click", false, 515, false, 0, 0},
        {"left release", false, 514, false, 0, 0},
        {"move", false, 512, false, 0, 0},
    };
    for (const TrayCase& tc : cases) {
        c.Form = MemoryMainWindow{};
        c.PM.popups.clear();
        c.Form.visible = tc.visible;
        WMTrayIcon(app, tc.lParam);
        EXPECT_EQ(c.Form.visible, tc.visible_after) << tc.name;
        EXPECT_EQ(c.Form.foreground_requests, tc.foreground_requests) << tc.name;
        ASSERT_EQ(c.PM.popups.size(), tc.popups) << tc.name;
        if (tc.popups) {
            EXPECT_EQ(c.PM.popups[0], (Point{700, 740})) << tc.name;
        }
        EXPECT_TRUE(c.Form.alphas.empty()) << tc.name;  // fading is off
    }
}

TEST_F(TrayTest, MinimiseHidesThroughButton4AndOtherCommandsAreLeftAlone) {
    c.Button4.onClick = [this] { Button4Click(app); };
    c.Form.visible = true;
    EXPECT_FALSE(InterceptMinimize(app, 0xF030));  // maximise
    EXPECT_FALSE(InterceptMinimize(app, 0xF060));  // close
    EXPECT_TRUE(c.Form.visible);
    EXPECT_TRUE(InterceptMinimize(app, 0xF022));  // minimise, with the system's low bits
    EXPECT_FALSE(c.Form.visible);
    EXPECT_TRUE(c.Form.alphas.empty());  // fading off: hidden at once
}

TEST_F(TrayTest, ExitStopsEveryLoopAndAsksTheWindowToClose) {
    app.state.Stopped = false;
    app.state.Playing = true;
    app.state.DraggingStart = true;
    Exit1Click(app);
    EXPECT_TRUE(app.state.Stopped);
    EXPECT_FALSE(app.state.Playing);
    EXPECT_FALSE(app.state.DraggingStart);
    EXPECT_EQ(c.Form.close_requests, 1);
}

// Each item of the tray menu does what it names, and only that.
TEST_F(TrayTest, EachMenuItemDoesWhatItNames) {
    ConnectHandlers(app);
    struct Case {
        int item;
        int close_requests;
        bool visible;
        int dialogs;
    };
    const Case cases[] = {
        {kTrayRestore, 0, true, 0},
        {kTrayExcludedPrograms, 0, false, 1},
        {kTrayExit, 1, false, 0},
    };
    for (const Case& k : cases) {
        c.Form.visible = false;
        c.Form.close_requests = 0;
        c.Form.excluded_dialogs = 0;
        c.PM.onItemClick(k.item);
        EXPECT_EQ(c.Form.close_requests, k.close_requests) << k.item;
        EXPECT_EQ(c.Form.visible, k.visible) << k.item;
        EXPECT_EQ(c.Form.excluded_dialogs, k.dialogs) << k.item;
    }
}

// The shell may restart while start-up still reads the settings: no icon until start-up adds
// it, so nobody can open the window before the symbols are loaded.
TEST_F(TrayTest, TaskbarCreatedAddsTheIconAgainOnceStartUpHasAddedIt) {
    WMTaskbarCreated(app);
    EXPECT_FALSE(sys.tray.present);
    AddTrayIcon(app);
    WMTaskbarCreated(app);
    EXPECT_EQ(sys.tray.adds, 2);
    EXPECT_TRUE(sys.tray.present);
}

// The shell refuses the icon (at log-on it may not be up yet): it is tried again every two
// seconds for a minute, then on the shell's next "TaskbarCreated".
TEST_F(TrayTest, ARefusedIconIsTriedAgainEveryTwoSecondsForAMinute) {
    struct Case {
        const char* what;
        int refusals;
        int attempts_in_70_s;
        bool present;
    };
    const Case cases[] = {
        {"taken at once", 0, 1, true},
        {"taken at the third attempt, 4 s later", 2, 3, true},
        {"never taken", 1000, 1 + kTrayRetryFor / kTrayRetryEvery, false},
    };
    for (const Case& tc : cases) {
        sys.tray = MemoryTrayIcon();
        sys.tray.refusals = tc.refusals;
        sys.clock.now = 0xFFFFF000u;  // across the wrap of the tick count
        AddTrayIcon(app);
        for (int second = 1; second <= 70; ++second) {
            sys.clock.now += 1000;
            TrayIconTick(app);
        }
        EXPECT_EQ(sys.tray.adds, tc.attempts_in_70_s) << tc.what;
        EXPECT_EQ(sys.tray.present, tc.present) << tc.what;
    }
    WMTaskbarCreated(app);
    EXPECT_FALSE(sys.tray.present);  // still refused: a new minute of attempts begins
    sys.tray.refusals = 0;
    sys.clock.now += 2000;
    TrayIconTick(app);
    EXPECT_TRUE(sys.tray.present);
}

// Quillo started again while it runs: the running one's window comes forward.
TEST_F(TrayTest, AnotherStartBringsTheWindowForward) {
    WMAnotherStart(app);
    EXPECT_TRUE(c.Form.visible);
    EXPECT_EQ(c.Form.foreground_requests, 1);
    WMAnotherStart(app);  // already shown: only to the front, no fade again
    EXPECT_TRUE(c.Form.visible);
    EXPECT_EQ(c.Form.foreground_requests, 2);
    EXPECT_TRUE(c.Form.alphas.empty());
}

TEST_F(TrayTest, FadingBoxSwitchesTranslucencyAndStoresTheChoice) {
    app.state.Initialised = true;
    c.Form.visible = true;
    c.CheckBox2.PerformClick();
    EXPECT_TRUE(c.Form.layered);
    EXPECT_EQ(c.Form.alphas, std::vector<std::uint8_t>{255});  // stays visible
    EXPECT_EQ(app.state.FadeMode, kFadeOn);
    EXPECT_TRUE(FileHas("Fade=1"));

    c.CheckBox2.PerformClick();
    EXPECT_FALSE(c.Form.layered);
    EXPECT_EQ(app.state.FadeMode, kFadeOff);
    EXPECT_TRUE(FileHas("Fade=0"));
}

TEST_F(FadeTest, FadeInRaisesAlphaOverTheFadeTimeWhilePumping) {
    std::vector<bool> list1_enabled;
    for (int n = 1; n <= 4; ++n) sys.pump.At(n, [&] { list1_enabled.push_back(c.List1.enabled); });

    WMTrayIcon(faded, 513);

    EXPECT_TRUE(c.Form.visible);
    EXPECT_EQ(c.Form.alphas, (std::vector<std::uint8_t>{0, 63, 127, 191, 255}));
    EXPECT_EQ(sys.pump.pumps, 4);
    EXPECT_EQ(list1_enabled, (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(c.List1.enabled);
}

TEST_F(FadeTest, FadeOutLowersAlphaWithoutPumpingThenHides) {
    c.Form.visible = true;
    EXPECT_TRUE(InterceptMinimize(faded, 0xF020));
    EXPECT_EQ(c.Form.alphas, (std::vector<std::uint8_t>{255, 192, 128, 64, 0}));
    EXPECT_EQ(sys.pump.pumps, 0);
    EXPECT_FALSE(c.Form.visible);
    EXPECT_TRUE(c.List1.enabled);
}

TEST_F(FadeTest, TheFadeFollowsTheClockAcrossTheTickCountWrapping) {
    clock.now = 0xFFFFFF00u;
    Restore1Click(faded);
    EXPECT_EQ(c.Form.alphas, (std::vector<std::uint8_t>{0, 63, 127, 191, 255}));
}

// Restore on a visible window fades it in again from fully transparent.
TEST_F(FadeTest, RestoreOnAVisibleWindowFadesInAgain) {
    c.Form.visible = true;
    Restore1Click(faded);
    EXPECT_EQ(c.Form.foreground_requests, 1);
    EXPECT_EQ(c.Form.alphas.front(), 0);
    EXPECT_EQ(c.Form.alphas.back(), 255);
}

// A fade nested inside a running fade-in leaves the outer one's time up: it ends at once.
TEST_F(FadeTest, AFadeNestedInAFadeInEndsTheOuterOneAtOnce) {
    std::size_t nested_end = 0;
    sys.pump.At(1, [&] {
        Restore1Click(faded);
        nested_end = c.Form.alphas.size();
    });
    Restore1Click(faded);
    ASSERT_EQ(c.Form.alphas.size(), nested_end + 1);
    EXPECT_EQ(c.Form.alphas.back(), 255);
    EXPECT_EQ(c.Form.alphas, (std::vector<std::uint8_t>{0, 0, 63, 127, 191, 255, 255}));
}

// During a recording or a playback List1 is disabled; a fade must not hand it back.
TEST_F(FadeTest, FadesGiveTheListBackAsTheyFoundIt) {
    for (bool enabled : {false, true}) {
        c.List1.enabled = enabled;
        Restore1Click(faded);
        EXPECT_EQ(c.List1.enabled, enabled) << "fade-in";
        Button4Click(faded);
        EXPECT_EQ(c.List1.enabled, enabled) << "fade-out";
    }
}

}  // namespace
}  // namespace quillo
