#include "input/hook_bridge.h"

#include <gtest/gtest.h>

#include "core/dispatch.h"
#include "hookra/hook_protocol.h"
#include "testing/memory_app.h"
#include "shell/main_form.h"

namespace quillo {
namespace {

constexpr std::int32_t kShift = 16;
constexpr std::int32_t kShiftReleased = static_cast<std::int32_t>(0xC0000001u);

class HookBridgeTest : public testing::Test {
protected:
    HookBridgeTest() {
        auto& c = m.controls;
        c.UseMouse.onClick = [this] { UseMouseClick(m.app); };
        c.UseLeft.onClick = [this] { UseLeftClick(m.app); };
        c.UseMiddle.onClick = [this] { UseMiddleClick(m.app); };
        c.UseRight.onClick = [this] { UseRightClick(m.app); };
        // The recogniser's toggle, seen from here: which state each click found.
        c.Button1.onClick = [this] {
            clicks_found_stopped.push_back(m.app.state.Stopped);
            m.app.state.Stopped = !m.app.state.Stopped;
        };
    }
    void ChooseMiddleAndSwitchOn() {
        m.controls.UseMiddle.SetChecked(true);
        m.controls.UseMouse.SetChecked(true);
        m.sys.hooks.calls.clear();
        m.sys.hooks.button_codes.clear();
    }

    MemoryApp m;
    std::vector<bool> clicks_found_stopped;
};

TEST_F(HookBridgeTest, ChoosingAButtonWritesItAndFillsTheGestureMessages) {
    ChooseMiddleAndSwitchOn();
    EXPECT_EQ(m.settings.ReadNumber("Main", "MB", 0), 2);
    EXPECT_TRUE(m.settings.ReadFlag("Main", "UM", false));
    EXPECT_EQ(m.sys.hooks.button_code, 2);
    EXPECT_EQ(m.app.GestureButton.DownMsg, 519u);
    EXPECT_EQ(m.app.GestureButton.NcUpMsg, 168u);

    m.controls.UseMouse.SetChecked(false);
    EXPECT_EQ(m.sys.hooks.calls, std::vector<std::string>{"UnInstallHook"});
    EXPECT_TRUE(m.settings.ReadFlag("Main", "UM", false));  // the stored choice stays
}

TEST_F(HookBridgeTest, ReplayClicksTheReplayedButtonAndGivesTheChosenOneBack) {
    m.controls.UseLeft.SetChecked(true);
    m.controls.UseMouse.SetChecked(true);
    m.sys.hooks.button_codes.clear();
    WMHookEvent(m.app, 1126, 0);
    EXPECT_EQ(m.sys.desktop.clicks, std::vector<MouseButton>{MouseButton::Middle});
    EXPECT_EQ(m.sys.hooks.button_codes, (std::vector<std::uint8_t>{0, 1}));
    // Bounced via the program's window for the middle button, and back.
    EXPECT_EQ(m.sys.desktop.foreground_calls,
              (std::vector<WindowId>{MemoryDesktop::kApplication, 100}));

    m.sys.desktop.foreground_calls.clear();
    WMHookEvent(m.app, 1125, 0);
    EXPECT_EQ(m.sys.desktop.foreground_calls,
              (std::vector<WindowId>{MemoryDesktop::kDesktop, 100}));
    EXPECT_EQ(m.sys.hooks.button_code, 1);
}

// Each of the library's three requests makes a click of the button it names, where the press
// was, also with the right button as the gesture button (its clicks are the ones held back);
// the library then watches the gesture button again.
TEST_F(HookBridgeTest, EachReplayRequestClicksTheButtonItNames) {
    struct Case {
        std::int32_t request;
        MouseButton button;
        WindowId bounced_via;
    };
    const Case cases[] = {
        {hookproto::kReplayLeft, MouseButton::Left, MemoryDesktop::kDesktop},
        {hookproto::kReplayMiddle, MouseButton::Middle, MemoryDesktop::kApplication},
        {hookproto::kReplayRight, MouseButton::Right, MemoryDesktop::kDesktop},
    };
    m.controls.UseRight.SetChecked(true);
    m.controls.UseMouse.SetChecked(true);
    const WindowId front = m.sys.desktop.Foreground();
    const std::int32_t at = (200 << 16) | 300;  // x 300, y 200
    for (const Case& c : cases) {
        m.sys.desktop.clicks.clear();
        m.sys.desktop.click_points.clear();
        m.sys.desktop.foreground_calls.clear();
        WMHookEvent(m.app, c.request, at);
        EXPECT_EQ(m.sys.desktop.clicks, std::vector<MouseButton>{c.button}) << c.request;
        EXPECT_EQ(m.sys.desktop.click_points, (std::vector<Point>{Point{300, 200}})) << c.request;
        EXPECT_EQ(m.sys.desktop.foreground_calls, (std::vector<WindowId>{c.bounced_via, front}))
            << c.request;
        EXPECT_EQ(m.sys.hooks.button_code, 3) << c.request;
    }
}

// The library asks for a replay with the point of the press; one that waited too long is
// dropped, for the library no longer holds the button's presses behind it.
TEST_F(HookBridgeTest, ReplayIsMadeWhereThePressWasOrDroppedOnceStale) {
    ChooseMiddleAndSwitchOn();
    // Left of the primary monitor, above it, and both: the library packs each coordinate in 16
    // signed bits.
    for (const Point at : {Point{-5, 300}, Point{200, -40}, Point{-1500, -900}}) {
        const std::int32_t packed = static_cast<std::int32_t>(
            (static_cast<std::uint32_t>(static_cast<std::uint16_t>(at.y)) << 16) |
            static_cast<std::uint16_t>(at.x));
        struct Case {
            const char* what;
            std::uint32_t waited;
            bool replayed;
        };
        const Case cases[] = {
            {"taken at once", 0, true},
            {"taken at the limit", hookproto::kReplayStaleMs, true},
            {"stale", hookproto::kReplayStaleMs + 1, false},
        };
        for (const Case& c : cases) {
            m.sys.desktop.clicks.clear();
            m.sys.desktop.click_points.clear();
            m.sys.clock.now = 2000;  // also across the wrap of the tick count below
            WMHookEvent(m.app, 1126, packed, 2000 - c.waited);
            m.sys.clock.now = 5;
            WMHookEvent(m.app, 1126, packed, 5 - c.waited);
            const std::vector<Point> expected =
                c.replayed ? std::vector<Point>(2, at) : std::vector<Point>{};
            EXPECT_EQ(m.sys.desktop.click_points, expected)
                << c.what << " at " << at.x << ", " << at.y;
            EXPECT_EQ(m.sys.hooks.button_code, 2) << c.what;
        }
    }
}

// The user pressed the button again, and the library let that press through (Shift held):
// the click still to be replayed would land in the middle of it, and is dropped.
TEST_F(HookBridgeTest, NoReplayWhileTheUserHoldsThatButtonWhereTheWindowsSeeIt) {
    ChooseMiddleAndSwitchOn();
    m.sys.desktop.held = {false, true, false};
    WMHookEvent(m.app, 1126, 0);
    EXPECT_TRUE(m.sys.desktop.clicks.empty());
    EXPECT_EQ(m.sys.hooks.button_code, 2);

    WMHookEvent(m.app, 1125, 0);  // another button's click is replayed
    EXPECT_EQ(m.sys.desktop.clicks, std::vector<MouseButton>{MouseButton::Left});
}

TEST_F(HookBridgeTest, ReplayWhileSwitchedOffIsIgnored) {
    m.controls.UseMiddle.SetChecked(true);
    m.sys.hooks.button_codes.clear();
    WMHookEvent(m.app, 1127, 0);
    EXPECT_TRUE(m.sys.desktop.clicks.empty());
    EXPECT_TRUE(m.sys.hooks.button_codes.empty());
}

TEST_F(HookBridgeTest, ShiftSuspendsAndResumes) {
    ChooseMiddleAndSwitchOn();
    m.sys.desktop.shift_down = true;
    WMHookEvent(m.app, kShift, 1);
    EXPECT_TRUE(m.app.state.Suspended);
    EXPECT_FALSE(m.controls.UseMouse.Checked());
    EXPECT_EQ(m.sys.hooks.calls, std::vector<std::string>{"UnInstallHook"});

    WMHookEvent(m.app, 519, 0);  // a press while suspended starts nothing
    EXPECT_TRUE(clicks_found_stopped.empty());

    m.sys.desktop.shift_down = false;
    WMHookEvent(m.app, kShift, kShiftReleased);
    EXPECT_FALSE(m.app.state.Suspended);
    EXPECT_TRUE(m.controls.UseMouse.Checked());
    EXPECT_EQ(m.sys.hooks.calls, (std::vector<std::string>{"UnInstallHook", "InstallHook"}));
    // The library has no gesture button while suspended, and gets it back.
    EXPECT_EQ(m.sys.hooks.button_codes, (std::vector<std::uint8_t>{0, 2}));
}

// Shift taps anywhere on the desktop re-check the box; with the file already saying so they
// write nothing, so a read-only file shows no box and the file is never replaced.
TEST_F(HookBridgeTest, ShiftTapsWriteNothingToAFileThatAlreadySaysSo) {
    ChooseMiddleAndSwitchOn();
    const std::string before = m.File();
    const int attempts = m.store.attempts;
    m.store.refuse_writes = true;
    for (int i = 0; i < 3; ++i) {
        Dispatch(m.sys.dialogs, [&] { WMHookEvent(m.app, kShift, 0); });
        Dispatch(m.sys.dialogs, [&] { WMHookEvent(m.app, kShift, kShiftReleased); });
    }
    EXPECT_TRUE(m.sys.dialogs.errors.empty());
    EXPECT_EQ(m.store.attempts, attempts);
    EXPECT_EQ(m.File(), before);
    EXPECT_TRUE(m.controls.UseMouse.checked);
    EXPECT_EQ(m.sys.hooks.button_code, 2);
}

// Choosing a button takes effect also when the file refuses to store it.
TEST_F(HookBridgeTest, ARefusedWriteStillChoosesTheGestureButton) {
    m.controls.UseMouse.SetChecked(true);
    m.store.refuse_writes = true;
    Dispatch(m.sys.dialogs, [&] { m.controls.UseMiddle.SetChecked(true); });
    EXPECT_EQ(m.sys.dialogs.errors, std::vector<std::string>{"Unable to write to .\\gesture.ini."});
    EXPECT_EQ(m.sys.hooks.button_code, 2);
    EXPECT_EQ(m.app.GestureButton.DownMsg, 519u);
}

// Switching gestures on by hand while a full-screen window has suspended them: they are on
// (not "suspended" with an active button), and the next tick suspends them again.
TEST_F(HookBridgeTest, SwitchingOnDuringAFullScreenSuspensionEndsItUntilTheNextTick) {
    ChooseMiddleAndSwitchOn();
    m.sys.desktop.details = {{0, 0, 1024, 768}, true};
    Timer2Timer(m.app);
    ASSERT_TRUE(m.app.state.Suspended);
    ASSERT_EQ(m.sys.hooks.button_code, 0);

    m.controls.UseMouse.SetChecked(true);
    EXPECT_FALSE(m.app.state.Suspended);
    EXPECT_EQ(m.sys.hooks.button_code, 2);

    Timer2Timer(m.app);
    EXPECT_TRUE(m.app.state.Suspended);
    EXPECT_FALSE(m.controls.UseMouse.checked);
    EXPECT_EQ(m.sys.hooks.button_code, 0);
}

// Gestures switched off while the replay's bounce pumps: the button stays the user's.
TEST_F(HookBridgeTest, AReplayDoesNotGiveTheButtonBackAfterGesturesWentOff) {
    ChooseMiddleAndSwitchOn();
    m.sys.pump.At(1, [this] { m.controls.UseMouse.SetChecked(false); });
    WMHookEvent(m.app, 1126, 0);
    EXPECT_EQ(m.sys.desktop.clicks, std::vector<MouseButton>{MouseButton::Middle});
    EXPECT_EQ(m.sys.hooks.button_code, 0);
}

// The replay's bounce pumps, and the user may choose another gesture button meanwhile: when the
// bounce returns, the library watches the button chosen then, not the one just replayed.
TEST_F(HookBridgeTest, AReplayGivesTheLibraryTheButtonChosenWhenItsBounceReturns) {
    using Radio = MemoryRadioButton MemoryControls::*;
    struct Case {
        const char* what;
        Radio chosen;
        std::int32_t replay;
        Radio chosen_meanwhile;
        std::uint8_t code;
    };
    const Case cases[] = {
        {"middle replayed, nothing chosen meanwhile", &MemoryControls::UseMiddle, 1126, nullptr, 2},
        {"left replayed (stored choice), middle chosen meanwhile", &MemoryControls::UseLeft, 1125,
         &MemoryControls::UseMiddle, 2},
        {"middle replayed, left chosen meanwhile", &MemoryControls::UseMiddle, 1126,
         &MemoryControls::UseLeft, 1},
        {"middle replayed, right chosen meanwhile", &MemoryControls::UseMiddle, 1126,
         &MemoryControls::UseRight, 3},
        {"left replayed while middle is chosen", &MemoryControls::UseMiddle, 1125, nullptr, 2},
    };
    for (const auto& c : cases) {
        MemoryApp fresh;
        ConnectHandlers(fresh.app);
        (fresh.controls.*c.chosen).SetChecked(true);
        fresh.controls.UseMouse.SetChecked(true);
        if (c.chosen_meanwhile != nullptr) {
            fresh.sys.pump.At(1, [&] { (fresh.controls.*c.chosen_meanwhile).PerformClick(); });
        }
        WMHookEvent(fresh.app, c.replay, 0);
        EXPECT_EQ(fresh.sys.desktop.clicks.size(), 1u) << c.what;
        EXPECT_EQ(fresh.sys.hooks.button_code, c.code) << c.what;
        // What the library watches is what a press must be to start a gesture.
        const std::int32_t press = c.code == 1 ? 513 : c.code == 2 ? 519 : 516;
        EXPECT_EQ(fresh.app.GestureButton.DownMsg, static_cast<std::uint32_t>(press)) << c.what;
    }
}

TEST_F(HookBridgeTest, TimerLeavesAShiftSuspensionToTheShiftRelease) {
    ChooseMiddleAndSwitchOn();
    m.sys.desktop.shift_down = true;
    WMHookEvent(m.app, kShift, 1);
    m.sys.desktop.details = {{0, 0, 800, 600}, false};
    Timer2Timer(m.app);
    Timer2Timer(m.app);
    EXPECT_TRUE(m.app.state.Suspended);
    EXPECT_FALSE(m.controls.UseMouse.Checked());

    // Full screen while Shift is held: its end does not resume input either.
    m.sys.desktop.details = {{0, 0, 1024, 768}, true};
    Timer2Timer(m.app);
    m.sys.desktop.details = {{0, 0, 800, 600}, false};
    Timer2Timer(m.app);
    EXPECT_TRUE(m.app.state.Suspended);

    WMHookEvent(m.app, kShift, kShiftReleased);
    EXPECT_TRUE(m.controls.UseMouse.Checked());
    EXPECT_FALSE(m.app.state.Suspended);
}

TEST_F(HookBridgeTest, ShiftDoesNothingWhileSwitchedOffAndNotSuspended) {
    m.controls.UseMiddle.SetChecked(true);
    WMHookEvent(m.app, kShift, 1);
    WMHookEvent(m.app, kShift, kShiftReleased);
    EXPECT_FALSE(m.app.state.Suspended);
    EXPECT_FALSE(m.controls.UseMouse.Checked());
    EXPECT_TRUE(m.sys.hooks.calls.empty());
}

TEST_F(HookBridgeTest, PressStartsAFreshRecognitionAndReleaseEndsIt) {
    ChooseMiddleAndSwitchOn();
    m.app.state.Stopped = false;  // a recognition already waits
    WMHookEvent(m.app, 519, 0);
    // The click always finds the recogniser stopped, so it starts a new recognition.
    EXPECT_EQ(clicks_found_stopped, std::vector<bool>{true});
    EXPECT_FALSE(m.app.state.Stopped);

    WMHookEvent(m.app, 168, 0);  // the non-client release counts too
    EXPECT_TRUE(m.app.state.GestureEnded);
    EXPECT_EQ(m.sys.desktop.foreground_calls,
              (std::vector<WindowId>{MemoryDesktop::kDesktop, 100}));
}

TEST_F(HookBridgeTest, ReportsThatStartNothing) {
    struct Case {
        const char* what;
        bool choose_button, button1_enabled, stopped;
        std::int32_t message;
    };
    const Case cases[] = {
        {"release while stopped", true, true, true, 520},
        {"press with Button1 disabled by a recording", true, false, true, 519},
        {"another button's press", true, true, true, 513},
        {"no button chosen", false, true, true, 519},
    };
    for (const auto& c : cases) {
        MemoryApp fresh;
        fresh.controls.Button1.enabled = c.button1_enabled;
        int clicks = 0;
        fresh.controls.Button1.onClick = [&] { ++clicks; };
        fresh.controls.UseMiddle.onClick = [&] { UseMiddleClick(fresh.app); };
        fresh.controls.UseMouse.onClick = [&] { UseMouseClick(fresh.app); };
        if (c.choose_button) fresh.controls.UseMiddle.SetChecked(true);
        fresh.controls.UseMouse.SetChecked(true);
        fresh.app.state.Stopped = c.stopped;
        WMHookEvent(fresh.app, c.message, 0);
        EXPECT_EQ(clicks, 0) << c.what;
        EXPECT_FALSE(fresh.app.state.GestureEnded) << c.what;
    }
}

TEST_F(HookBridgeTest, RightButtonChoiceStopsTheRecogniser) {
    m.controls.UseRight.SetChecked(true);
    EXPECT_EQ(m.settings.ReadNumber("Main", "MB", 0), 3);
    EXPECT_EQ(clicks_found_stopped, std::vector<bool>{false});
    EXPECT_TRUE(m.app.state.Stopped);
}

// During a recording (Button1 disabled) whose Esc came while the choice pumped: the recording
// stays ended, not revived for the row after it.
TEST_F(HookBridgeTest, RightButtonChoiceLeavesARecordingAlone) {
    m.controls.Button1.onClick = [this] { Button1Click(m.app); };
    m.controls.Button1.enabled = false;
    m.sys.pump.At(1, [this] { m.app.state.Stopped = true; });
    m.controls.UseRight.SetChecked(true);
    EXPECT_EQ(m.settings.ReadNumber("Main", "MB", 0), 3);
    EXPECT_TRUE(m.app.state.Stopped);
}

TEST_F(HookBridgeTest, FullScreenTopmostWindowSuspendsUntilItGoes) {
    ChooseMiddleAndSwitchOn();
    auto& details = m.sys.desktop.details;

    details = {{0, 0, 1024, 768}, false};  // full screen but not topmost
    Timer2Timer(m.app);
    EXPECT_FALSE(m.app.state.Suspended);
    details = {{0, 0, 1024, 700}, true};  // topmost but smaller than the screen
    Timer2Timer(m.app);
    EXPECT_FALSE(m.app.state.Suspended);

    details = {{0, 0, 1024, 768}, true};
    Timer2Timer(m.app);
    EXPECT_TRUE(m.app.state.Suspended);
    EXPECT_FALSE(m.controls.UseMouse.Checked());
    EXPECT_EQ(m.sys.hooks.full_screen, 1);

    details = {{0, 0, 800, 600}, false};
    Timer2Timer(m.app);
    EXPECT_FALSE(m.app.state.Suspended);
    EXPECT_TRUE(m.controls.UseMouse.Checked());
    EXPECT_EQ(m.sys.hooks.full_screen, 0);
    EXPECT_EQ(m.sys.hooks.calls, (std::vector<std::string>{"UnInstallHook", "InstallHook"}));
}

// Full screen is judged against the monitor the window is on, whichever and however scaled.
TEST_F(HookBridgeTest, FullScreenIsJudgedOnTheWindowsOwnMonitor) {
    ChooseMiddleAndSwitchOn();
    struct Case {
        const char* what;
        Rect client, monitor;
        bool suspends;
    };
    const Case cases[] = {
        {"second monitor right of the primary, 150 %",
         {1920, 0, 4800, 1620},
         {1920, 0, 4800, 1620},
         true},
        {"monitor left of the primary", {-1280, -200, 0, 824}, {-1280, -200, 0, 824}, true},
        {"primary's size on a larger second monitor",
         {1920, 0, 2944, 768},
         {1920, 0, 4480, 1440},
         false},
        {"primary's size at the origin, primary larger",
         {0, 0, 1024, 768},
         {0, 0, 2560, 1440},
         false},
        {"a monitor's size but off by a pixel",
         {1921, 0, 4801, 1620},
         {1920, 0, 4800, 1620},
         false},
    };
    for (const Case& c : cases) {
        m.sys.desktop.details = {c.client, true};
        m.sys.desktop.monitor = c.monitor;
        Timer2Timer(m.app);
        EXPECT_EQ(m.app.state.Suspended, c.suspends) << c.what;
        EXPECT_EQ(m.sys.hooks.full_screen, c.suspends ? 1 : 0) << c.what;
        m.sys.desktop.details = {{0, 0, 800, 600}, false};
        Timer2Timer(m.app);
        ASSERT_FALSE(m.app.state.Suspended) << c.what;
    }
}

TEST_F(HookBridgeTest, AShiftTapEarlierDoesNotKeepAFullScreenSuspension) {
    ChooseMiddleAndSwitchOn();
    WMHookEvent(m.app, kShift, 1);
    WMHookEvent(m.app, kShift, kShiftReleased);
    m.sys.desktop.details = {{0, 0, 1024, 768}, true};
    Timer2Timer(m.app);
    ASSERT_TRUE(m.app.state.Suspended);
    m.sys.desktop.details = {{0, 0, 800, 600}, false};
    Timer2Timer(m.app);
    EXPECT_FALSE(m.app.state.Suspended);
    EXPECT_TRUE(m.controls.UseMouse.Checked());
}

TEST_F(HookBridgeTest, FullScreenFlagClearsOnceTheWindowGoesAlsoAfterAShiftRelease) {
    ChooseMiddleAndSwitchOn();
    m.sys.desktop.details = {{0, 0, 1024, 768}, true};
    Timer2Timer(m.app);
    WMHookEvent(m.app, kShift, kShiftReleased);  // ends the suspension while the window stays
    EXPECT_TRUE(m.controls.UseMouse.Checked());
    m.sys.desktop.details = {{0, 0, 800, 600}, false};
    Timer2Timer(m.app);
    EXPECT_EQ(m.sys.hooks.full_screen, 0);
    EXPECT_TRUE(m.controls.UseMouse.Checked());
}

// "MB" stored without "UM", or Middle chosen before the box: the library must not hold the
// button back, for nobody would replay its clicks.
TEST_F(HookBridgeTest, TheLibraryKnowsTheButtonOnlyWhileGesturesAreOn) {
    m.controls.UseMiddle.SetChecked(true);
    EXPECT_EQ(m.sys.hooks.button_code, 0);
    EXPECT_EQ(m.app.GestureButton.DownMsg, 519u);
    m.controls.UseMouse.SetChecked(true);
    EXPECT_EQ(m.sys.hooks.button_code, 2);
    m.controls.UseMouse.SetChecked(false);
    EXPECT_EQ(m.sys.hooks.button_code, 0);
}

// Shift's release can go missing (a secure desktop, another hook): the timer ends the
// suspension once Shift is up.
TEST_F(HookBridgeTest, TimerEndsAShiftSuspensionWhoseReleaseWentMissing) {
    ChooseMiddleAndSwitchOn();
    m.sys.desktop.shift_down = true;
    WMHookEvent(m.app, kShift, 1);
    m.sys.desktop.shift_down = false;  // released unseen
    Timer2Timer(m.app);
    EXPECT_FALSE(m.app.state.Suspended);
    EXPECT_TRUE(m.controls.UseMouse.Checked());
    EXPECT_EQ(m.sys.hooks.button_code, 2);
}

TEST_F(HookBridgeTest, EveryReportTakenIsCountedForTheLibrary) {
    ChooseMiddleAndSwitchOn();
    WMHookEvent(m.app, 1126, 0);
    WMHookEvent(m.app, kShift, 1);
    WMHookEvent(m.app, 4242, 0);
    EXPECT_EQ(m.sys.hooks.reports_taken, 3u);
}

TEST_F(HookBridgeTest, TimerDoesNothingWhileSwitchedOff) {
    m.sys.desktop.details = {{0, 0, 1024, 768}, true};
    Timer2Timer(m.app);
    EXPECT_FALSE(m.app.state.Suspended);
    EXPECT_EQ(m.sys.hooks.full_screen, 0);
}

}  // namespace
}  // namespace quillo

namespace quillo {
namespace {

// With the real recogniser behind Button1: a press while a recognition waits starts a nested
// one; when that one has fired, the outer one ends too, and the command ran once.
TEST(HookBridgeWithRecogniser, NestedGestureStartFiresOnceAndEndsBothLoops) {
    MemoryApp m;
    ConnectHandlers(m.app);
    m.app.table.Count = 1;
    m.app.table.Directions[0][0] = 0;
    m.app.table.Lengths[0] = 1;
    m.app.table.Commands[0] = "C:\\Tools\\tool.exe";
    m.controls.List1.Add("0");
    m.controls.List2.Add("C:\\Tools\\tool.exe");
    m.controls.UseMiddle.SetChecked(true);
    m.controls.UseMouse.SetChecked(true);
    m.sys.cursor.Set({100, 100});

    auto report = [&](std::int32_t message) {
        return [&m, message] { Dispatch(m.sys.dialogs, [&] { WMHookEvent(m.app, message, 0); }); };
    };
    int outer_pumps = 0;
    m.sys.pump.At(3, report(519));  // a second press while the first recognition waits
    m.sys.pump.At(6, [&] { m.sys.cursor.Set({140, 100}); });
    m.sys.pump.At(9, report(520));
    m.sys.pump.When([&] { return m.sys.pump.pumps > 500; }, [&] { m.app.state.Stopped = true; });

    WMHookEvent(m.app, 519, 0);
    outer_pumps = m.sys.pump.pumps;

    EXPECT_LT(outer_pumps, 100);
    EXPECT_TRUE(m.app.state.Stopped);
    ASSERT_EQ(m.sys.shell.opened.size(), 1u);
    EXPECT_EQ(m.sys.shell.opened[0].second, "C:\\Tools\\");
    EXPECT_EQ(m.controls.Button1.caption, "Start");
    EXPECT_EQ(m.controls.List1.ItemIndex(), 0);
}

}  // namespace
}  // namespace quillo
