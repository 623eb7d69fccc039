#include "shell/startup.h"

#include <gtest/gtest.h>

#include <functional>

#include "commands/assignment.h"
#include "core/dispatch.h"
#include "quillo_version.h"
#include "shell/about.h"
#include "shell/main_form.h"
#include "symbols/recorder.h"
#include "shell_fixture.h"

namespace quillo {
namespace {

class StartupTest : public testing::Test, public ShellFixture {};

constexpr char kReadOnlySessionNotice[] =
    "Unable to read .\\gesture.ini. The settings will not be saved until Quillo is started again.";

// A file of three symbols with commands, in Russian at scale 20.
constexpr char kUsersFile[] =
    "[Main]\r\nLanguage=Russian\r\nScale=20\r\nNum=3\r\n1=0 \r\n2=90 \r\n3=180 \r\n"
    "A0=C:\\a.exe\r\nA1=http://example.org\r\nA2=notepad\r\n";

// What a user does in one run: records a symbol, binds a file to it, switches the language,
// and exits.
void RecordBindSwitchAndExit(ShellFixture& f) {
    f.sys.cursor.FollowPath({{512, 384}, {542, 384}, {572, 384}});
    f.sys.pump.When([&f] { return f.sys.cursor.reads >= 3; },
                    [&f] { Dispatch(f.sys.dialogs, [&f] { FormKeyPress(f.app, 27); }); });
    Dispatch(f.sys.dialogs, [&f] { f.c.Button2.PerformClick(); });
    f.c.List2.SetItemIndex(f.c.List2.Count() - 1);
    f.c.OD.answer = "C:\\Tools\\new.exe";
    Dispatch(f.sys.dialogs, [&f] { N1Click(f.app); });
    f.c.Lang.SetItemIndex(1 - f.c.Lang.ItemIndex());
    Dispatch(f.sys.dialogs, [&f] { LangChange(f.app); });
    FormCloseQuery(f.app);
}

// Another program (a scanner, a sync client) holds the file when Quillo starts. For a moment:
// start-up waits and reads the real file. Throughout: the session is read-only, and nothing it
// does replaces the file with what it built from defaults, also once the file reads again.
TEST_F(StartupTest, AFileHeldAtStartUpIsWaitedForOrNeverOverwritten) {
    ConnectHandlers(app);
    File() = kUsersFile;
    m.store.clock = &sys.clock;
    m.store.held_until = 1000;

    FormCreate(app);

    EXPECT_TRUE(sys.dialogs.errors.empty());
    EXPECT_EQ(app.table.Count, 3);
    EXPECT_EQ(app.state.LanguageIndex, 1);
    EXPECT_EQ(c.SE.text, "20");

    ShellFixture held;
    ConnectHandlers(held.app);
    held.File() = kUsersFile;
    held.m.store.held = true;
    held.sys.pump.When([&] { return held.app.state.Initialised; },
                       [&] { held.m.store.held = false; });  // readable again after start-up

    FormCreate(held.app);
    RecordBindSwitchAndExit(held);

    EXPECT_EQ(held.sys.dialogs.errors, std::vector<std::string>{kReadOnlySessionNotice});
    EXPECT_EQ(held.app.table.Count, 1);  // the recording still works for this run
    EXPECT_EQ(held.File(), kUsersFile);
    EXPECT_EQ(held.m.store.attempts, 0);
    EXPECT_TRUE(held.c.Form.exited);
}

TEST_F(StartupTest, AbsentFileGivesTheDefaultsAndWritesNothing) {
    FormCreate(app);

    EXPECT_EQ(c.Lang.ItemIndex(), 0);
    EXPECT_EQ(app.state.LanguageIndex, 0);
    EXPECT_EQ(c.Button7.caption, "About");
    EXPECT_FALSE(c.UseLeft.checked || c.UseMiddle.checked || c.UseRight.checked);
    EXPECT_FALSE(c.UseMouse.checked);
    EXPECT_FALSE(c.CB2.checked);
    EXPECT_FALSE(c.CheckBox1.checked);
    EXPECT_FALSE(c.CheckBox2.checked);
    EXPECT_TRUE(c.CheckBox3.checked);  // the trail is on unless the file says "0"
    EXPECT_TRUE(app.TrailOn);
    EXPECT_EQ(c.SE.text, "15");
    EXPECT_EQ(app.state.StartX, 0);
    EXPECT_EQ(app.state.StartY, 0);
    EXPECT_EQ(app.state.FadeMode, kFadeOff);
    EXPECT_FALSE(c.Form.layered);
    EXPECT_EQ(app.table.Count, 0);
    EXPECT_TRUE(c.MSL.items.empty());
    EXPECT_EQ(events, std::vector<std::string>{"SE 15"});
    EXPECT_TRUE(m.store.files.empty());  // start-up alone creates no file

    EXPECT_EQ(sys.process.current_dir, "C:\\Quillo\\");
    EXPECT_EQ(app.state.ExeDir, "C:\\Quillo\\");
    EXPECT_EQ(sys.hooks.main_window, c.Form.handle);
    EXPECT_EQ(c.Form.caption, "-=::[Quillo v" QUILLO_VERSION "]::=--=::[by the Quillo team]::=-");
    EXPECT_EQ(app.state.ImageRect, (Rect{0, 0, 209, 281}));
    EXPECT_TRUE(sys.tray.present);
    EXPECT_EQ(c.List2.extent, 2);
    EXPECT_EQ(sys.hooks.calls, std::vector<std::string>{"InstallHook"});
    EXPECT_TRUE(app.state.Initialised);
    EXPECT_TRUE(sys.dialogs.errors.empty());
}

// Every handler that start-up sets off runs in the fixed order, and each sees what the steps
// before it set up and nothing of the steps after it.
TEST_F(StartupTest, SetsOffTheHandlersInTheFixedOrder) {
    File() =
        "[Main]\r\nFade=1\r\nLanguage=Russian\r\nMB=3\r\nUM=1\r\nx2=40\r\ny2=-7\r\nScale=20\r\n"
        "AR=yes\r\nNum=1\r\n1=0 90 \r\nA0=C:\\a.exe\r\n"
        "[Messages]\r\nNumOfMessages=1\r\n1=Copy,,keys ^c\r\n";
    sys.autostart.value_exists = true;
    auto snapshot = [this](const std::string& name) {
        Note(name + " fade=" + std::to_string(app.state.FadeMode) +
             " lang=" + std::to_string(app.state.LanguageIndex) + " b1=" + c.Button1.caption +
             " x=" + std::to_string(app.state.StartX) + " tray=" + (sys.tray.present ? "1" : "0") +
             " msl=" + std::to_string(c.MSL.Count()) +
             " hooks=" + std::to_string(sys.hooks.calls.size()));
    };
    c.CheckBox1.onClick = [&] {
        EXPECT_EQ(sys.process.current_dir, "C:\\Quillo\\");
        EXPECT_EQ(sys.hooks.main_window, 0u);  // the shared block comes after
        snapshot("CheckBox1");
        CheckBox1Click(app);
    };
    c.CheckBox2.onClick = [&] {
        EXPECT_EQ(sys.hooks.main_window, c.Form.handle);
        snapshot("CheckBox2");
        CheckBox2Click(app);
    };
    c.UseRight.onClick = [&] { snapshot("UseRight"); };
    c.UseMouse.onClick = [&] { snapshot("UseMouse"); };
    c.SE.onChange = [&] { snapshot("SE " + c.SE.text); };
    c.CB2.onClick = [&] { snapshot("CB2"); };

    FormCreate(app);

    EXPECT_EQ(events, (std::vector<std::string>{
                          "CheckBox1 fade=0 lang=0 b1= x=0 tray=0 msl=0 hooks=0",
                          "CheckBox2 fade=10 lang=0 b1= x=0 tray=0 msl=0 hooks=0",
                          "UseRight fade=5 lang=1 b1=Старт x=0 tray=0 msl=0 hooks=0",
                          "UseMouse fade=5 lang=1 b1=Старт x=0 tray=0 msl=0 hooks=0",
                          "SE 20 fade=5 lang=1 b1=Старт x=40 tray=0 msl=0 hooks=0",
                          "CB2 fade=5 lang=1 b1=Старт x=40 tray=0 msl=0 hooks=0",
                      }));
    EXPECT_EQ(sys.autostart.writes, 1);  // the existing value follows the running program
    EXPECT_EQ(app.state.StartY, -7);
    EXPECT_EQ(c.MSL.items, std::vector<std::string>{"Copy,,keys ^c"});
    EXPECT_EQ(c.List2.items, std::vector<std::string>{"C:\\a.exe"});
    EXPECT_EQ(c.List2.extent, 8 * MemoryListBox::kCharWidth + 2);
    EXPECT_EQ(sys.hooks.calls, std::vector<std::string>{"InstallHook"});
    EXPECT_TRUE(FileHas("Fade=1"));  // written back by the fading box
    EXPECT_TRUE(app.state.Initialised);
}

struct SettingCase {
    const char* stored;  // lines of section Main
    std::function<std::string(ShellFixture&)> observe;
    const char* expected;
};

std::string Radio(ShellFixture& f) {
    return f.c.UseLeft.checked     ? "left"
           : f.c.UseMiddle.checked ? "middle"
           : f.c.UseRight.checked  ? "right"
                                   : "none";
}
std::string Language(ShellFixture& f) {
    return std::to_string(f.c.Lang.ItemIndex()) + "/" + std::to_string(f.app.state.LanguageIndex);
}
std::string Flag(bool b) {
    return b ? "on" : "off";
}

TEST(StartupSettings, EachStoredValueHasItsEffect) {
    const SettingCase cases[] = {
        {"Language=English", Language, "0/0"},
        {"Language=english", Language, "1/1"},
        {"Language=Russian", Language, "1/1"},
        {"Language=", Language, "1/1"},
        {"MB=1", Radio, "left"},
        {"MB=2", Radio, "middle"},
        {"MB=3", Radio, "right"},
        {"MB=4", Radio, "none"},
        {"MB=abc", Radio, "none"},
        {"UM=1", [](ShellFixture& f) { return Flag(f.c.UseMouse.checked); }, "on"},
        {"UM=0", [](ShellFixture& f) { return Flag(f.c.UseMouse.checked); }, "off"},
        {"UM=x", [](ShellFixture& f) { return Flag(f.c.UseMouse.checked); }, "off"},
        {"AR=yes", [](ShellFixture& f) { return Flag(f.c.CB2.checked); }, "on"},
        {"AR=Yes", [](ShellFixture& f) { return Flag(f.c.CB2.checked); }, "off"},
        {"AR=no", [](ShellFixture& f) { return Flag(f.c.CB2.checked); }, "off"},
        {"Scale=20", [](ShellFixture& f) { return f.c.SE.text; }, "20"},
        {"x2=0x20\r\ny2=5",
         [](ShellFixture& f) {
             return std::to_string(f.app.state.StartX) + "," + std::to_string(f.app.state.StartY);
         },
         "32,5"},
        {"Fade=1", [](ShellFixture& f) { return Flag(f.c.CheckBox2.checked); }, "on"},
        {"Fade=0", [](ShellFixture& f) { return Flag(f.c.CheckBox2.checked); }, "off"},
    };
    for (const SettingCase& tc : cases) {
        ShellFixture f;
        f.File() = std::string("[Main]\r\n") + tc.stored + "\r\n";
        FormCreate(f.app);
        EXPECT_EQ(tc.observe(f), tc.expected) << tc.stored;
        EXPECT_TRUE(f.app.state.Initialised) << tc.stored;
    }
}

struct FadeCase {
    std::int32_t major_version;
    bool stored_fade;
    std::int32_t fade_mode;
    bool box_enabled, box_checked, layered;
};

// Every system with layered windows (major version 5 or later) can fade; FadeMode then
// follows the stored choice with 5 and 4, and older systems keep their version.
TEST(StartupFading, FadeModeFollowsTheSystemAndTheStoredChoice) {
    const FadeCase cases[] = {
        {4, true, 4, false, false, false}, {4, false, 4, false, false, false},
        {5, true, 5, true, true, true},    {5, false, 4, true, false, false},
        {6, true, 5, true, true, true},    {6, false, 4, true, false, false},
        {10, true, 5, true, true, true},   {10, false, 4, true, false, false},
    };
    for (const FadeCase& tc : cases) {
        ShellFixture f;
        f.sys.process.major_version = tc.major_version;
        f.File() = std::string("[Main]\r\nFade=") + (tc.stored_fade ? "1" : "0") + "\r\n";
        FormCreate(f.app);
        const std::string label = std::to_string(tc.major_version) + (tc.stored_fade ? "+" : "-");
        EXPECT_EQ(f.app.state.FadeMode, tc.fade_mode) << label;
        EXPECT_EQ(f.c.CheckBox2.enabled, tc.box_enabled) << label;
        EXPECT_EQ(f.c.CheckBox2.checked, tc.box_checked) << label;
        EXPECT_EQ(f.c.Form.layered, tc.layered) << label;
        // Fully transparent until the first fade-in; nothing translucent on an old system.
        if (tc.layered) {
            EXPECT_EQ(f.c.Form.alphas.back(), 0) << label;
        }
        if (tc.major_version < 5) {
            EXPECT_TRUE(f.c.Form.alphas.empty()) << label;
        }
        // Start-up never changes the stored choice.
        EXPECT_EQ(f.File(), std::string("[Main]\r\nFade=") + (tc.stored_fade ? "1" : "0") + "\r\n")
            << label;
    }
}

// A read-only settings file that already holds every setting: the write-backs change nothing,
// so nothing is written, no box shows, and the gesture button is chosen.
TEST_F(StartupTest, AReadOnlyFileHoldingEverySettingStartsWithoutABox) {
    ConnectHandlers(app);
    File() = "[Main]\r\nFade=1\r\nMB=2\r\nUM=1\r\nAR=yes\r\nNum=1\r\n1=0\r\n";
    m.store.refuse_writes = true;

    FormCreate(app);

    EXPECT_TRUE(sys.dialogs.errors.empty());
    EXPECT_EQ(m.store.attempts, 0);
    EXPECT_EQ(sys.hooks.button_code, 2);
    EXPECT_TRUE(c.UseMouse.checked);
    EXPECT_EQ(app.table.Count, 1);
    EXPECT_TRUE(app.state.Initialised);
}

// Where a write-back really is refused (the file spells the values otherwise), each refusal
// shows, start-up goes on, and the gesture button still takes effect for this run.
TEST_F(StartupTest, RefusedWritesAreShownAndTheGestureButtonStillTakesEffect) {
    ConnectHandlers(app);
    File() = "[Main]\r\nFade=01\r\nMB=02\r\nUM=01\r\nAR=yes\r\nNum=1\r\n1=0\r\n";
    m.store.refuse_writes = true;

    FormCreate(app);

    // "Fade", "MB" and "UM" were written back and refused, one box each.
    EXPECT_EQ(sys.dialogs.errors,
              std::vector<std::string>(3, "Unable to write to .\\gesture.ini."));
    EXPECT_EQ(sys.hooks.button_code, 2);
    EXPECT_EQ(app.GestureButton.DownMsg, 519u);
    EXPECT_TRUE(c.UseMouse.checked);
    EXPECT_TRUE(c.CB2.checked);
    EXPECT_TRUE(sys.tray.present);
    EXPECT_EQ(app.table.Count, 1);
    EXPECT_EQ(sys.hooks.calls.back(), "InstallHook");
    EXPECT_TRUE(app.state.Initialised);
}

// An error box of start-up activates the still hidden form when it closes. That activation
// does not count: the window hides at its first showing, and the tray icon brings it back.
TEST_F(StartupTest, AnErrorBoxDuringStartUpLeavesTheWindowHidden) {
    for (const char* fade : {"0", "1"}) {
        ShellFixture f;
        ConnectHandlers(f.app);
        f.File() = std::string("[Main]\r\nFade=") + fade + "\r\nNum=1\r\n1=x\r\n";
        f.sys.dialogs.while_error_open = [&](const std::string&) { FormActivate(f.app); };

        FormCreate(f.app);
        ASSERT_EQ(f.sys.dialogs.errors.size(), 1u) << fade;
        // The window layer shows the form once as the message loop starts; it activates.
        f.c.Form.ShowMainWindow();
        FormActivate(f.app);
        EXPECT_FALSE(f.c.Form.visible) << fade;

        f.sys.pump.When([] { return true; }, [&] { f.sys.clock.now += 1000; });  // fade-in time
        WMTrayIcon(f.app, kTrayLeftButtonDown);
        EXPECT_TRUE(f.c.Form.visible) << fade;
        if (f.app.state.FadeMode == kFadeOn) {
            EXPECT_EQ(f.c.Form.alphas.back(), 255) << fade;
        }
    }
}

// A file that is there but cannot be read is told about once; nothing the program does then
// writes to it, and its content survives the run.
TEST_F(StartupTest, AFileThatCannotBeReadIsToldOnceAndSurvives) {
    ConnectHandlers(app);
    File() = "[Main]\r\nMB=2\r\nUM=1\r\nLanguage=Russian\r\nNum=1\r\n1=0 \r\n";
    const std::string before = File();
    m.store.unreadable = true;

    FormCreate(app);
    EXPECT_EQ(sys.dialogs.errors, std::vector<std::string>{kReadOnlySessionNotice});
    EXPECT_EQ(app.table.Count, 0);
    EXPECT_TRUE(sys.tray.present);
    EXPECT_TRUE(app.state.Initialised);

    Dispatch(sys.dialogs, [&] { c.UseMiddle.PerformClick(); });
    Dispatch(sys.dialogs, [&] { c.UseMouse.PerformClick(); });
    FormCloseQuery(app);

    EXPECT_EQ(sys.dialogs.errors.size(), 1u);
    EXPECT_EQ(sys.hooks.button_code, 2);  // the choice still works for this run
    EXPECT_EQ(m.store.attempts, 0);
    EXPECT_EQ(File(), before);
    EXPECT_TRUE(c.Form.exited);
}

// A second request to close while the first one's error box is open (Exit again, the system's
// own close) changes nothing; the first one ends the program.
TEST_F(StartupTest, ASecondCloseWhileTheFirstOnesBoxIsOpenChangesNothing) {
    File() = "[Main]\r\nLanguage=English\r\nScale=15\r\n";
    FormCreate(app);
    c.SE.text = "20";
    m.store.refuse_writes = true;
    sys.hooks.calls.clear();
    sys.dialogs.while_error_open = [&](const std::string&) {
        m.store.refuse_writes = false;  // the file has become writable meanwhile
        FormCloseQuery(app);
    };

    FormCloseQuery(app);

    EXPECT_EQ(sys.dialogs.errors, std::vector<std::string>{"Unable to write to .\\gesture.ini."});
    EXPECT_EQ(sys.hooks.calls, (std::vector<std::string>{"UnInstallHook", "UnInstallHookKB"}));
    EXPECT_EQ(File(), "[Main]\r\nLanguage=English\r\nScale=15\r\n");
    EXPECT_EQ(m.store.attempts, 1);
    EXPECT_TRUE(c.Form.exited);
}

// The session ends (log-off, shutdown) while the file refuses the save: nobody is left to answer
// a box, so none is shown and the process ends; a close already waiting on its box ends too.
TEST_F(StartupTest, TheSessionsEndNeverWaitsOnABox) {
    File() = "[Main]\r\nScale=15\r\n";
    FormCreate(app);
    m.store.refuse_writes = true;

    FormEndSession(app);

    EXPECT_TRUE(sys.dialogs.errors.empty());
    EXPECT_TRUE(c.Form.exited);
    EXPECT_FALSE(sys.tray.present);
    EXPECT_EQ(File(), "[Main]\r\nScale=15\r\n");

    ShellFixture waiting;
    waiting.File() = "[Main]\r\nScale=15\r\n";
    FormCreate(waiting.app);
    waiting.m.store.refuse_writes = true;
    bool ended_while_the_box_was_open = false;
    waiting.sys.dialogs.while_error_open = [&](const std::string&) {
        FormEndSession(waiting.app);
        ended_while_the_box_was_open = waiting.c.Form.exited;
    };
    FormCloseQuery(waiting.app);
    EXPECT_TRUE(ended_while_the_box_was_open);
}

// With every handler wired as the window wires them, the handlers that the reads set off
// write their settings back and install the hooks before the final InstallHook.
TEST_F(StartupTest, WiredHandlersWriteBackWhatTheReadsSetOff) {
    ConnectHandlers(app);
    File() = "[Main]\r\nMB=2\r\nUM=1\r\nScale=007\r\nAR=yes\r\nFade=1\r\n";

    FormCreate(app);

    EXPECT_TRUE(FileHas("MB=2"));
    EXPECT_TRUE(FileHas("UM=1"));
    EXPECT_TRUE(FileHas("AR=yes"));
    EXPECT_TRUE(FileHas("Fade=1"));
    EXPECT_EQ(c.SE.text, "7");
    EXPECT_EQ(sys.hooks.button_code, 2);
    EXPECT_EQ(sys.hooks.calls, (std::vector<std::string>{"InstallHook", "InstallHook"}));
    EXPECT_TRUE(app.state.Initialised);
}

// A stored scale that is no whole number fails in the scale box's change handling; the error
// shows and start-up goes on with the next step.
TEST_F(StartupTest, AScaleThatIsNoWholeNumberShowsTheConversionErrorAndStartUpGoesOn) {
    ConnectHandlers(app);
    File() = "[Main]\r\nScale=abc\r\nAR=yes\r\n";
    FormCreate(app);
    EXPECT_EQ(sys.dialogs.errors, std::vector<std::string>{"'abc' is not a valid integer value."});
    EXPECT_TRUE(c.CB2.checked);
    EXPECT_TRUE(sys.tray.present);
    EXPECT_TRUE(app.state.Initialised);
}

TEST_F(StartupTest, CloseWithARefusedWriteShowsTheErrorAndStillEnds) {
    File() = "[Main]\r\nLanguage=English\r\n";
    FormCreate(app);
    m.store.refuse_writes = true;
    FormCloseQuery(app);
    EXPECT_EQ(sys.dialogs.errors, std::vector<std::string>{"Unable to write to .\\gesture.ini."});
    EXPECT_FALSE(sys.tray.present);
    EXPECT_TRUE(c.Form.exited);
}

TEST_F(StartupTest, CloseSavesLanguageAndScaleAndEndsTheProcess) {
    File() = "[Main]\r\nLanguage=English\r\nScale=15\r\n";
    FormCreate(app);
    sys.hooks.calls.clear();
    app.state.Stopped = false;
    app.state.Playing = true;
    app.state.DraggingStart = true;
    c.Lang.SetItemIndex(1);
    c.SE.text = "22";

    FormCloseQuery(app);

    EXPECT_EQ(sys.hooks.calls, (std::vector<std::string>{"UnInstallHook", "UnInstallHookKB"}));
    EXPECT_TRUE(app.state.Stopped);
    EXPECT_FALSE(app.state.Playing);
    EXPECT_FALSE(app.state.DraggingStart);
    EXPECT_EQ(File(), "[Main]\r\nLanguage=Russian\r\nScale=22\r\n");
    EXPECT_FALSE(sys.tray.present);
    EXPECT_TRUE(c.Form.exited);
}

// A scale box holding no whole number keeps the stored "Scale", and the program still closes.
TEST_F(StartupTest, CloseWithAScaleThatIsNoWholeNumberKeepsTheStoredScale) {
    File() = "[Main]\r\nScale=12\r\n";
    c.Lang.SetItemIndex(0);
    c.SE.text = "1.5";

    FormCloseQuery(app);

    EXPECT_EQ(File(), "[Main]\r\nScale=12\r\nLanguage=English\r\n");
    EXPECT_TRUE(sys.dialogs.errors.empty());
    EXPECT_FALSE(sys.tray.present);
    EXPECT_TRUE(c.Form.exited);
}

TEST_F(StartupTest, CloseWithoutASelectedLanguageWritesOnlyTheScale) {
    c.SE.text = "$1E";
    FormCloseQuery(app);
    EXPECT_EQ(File(), "[Main]\r\nScale=30\r\n");
}

TEST_F(StartupTest, AutostartBoxWritesAndRemovesTheValue) {
    c.CheckBox1.PerformClick();
    EXPECT_TRUE(sys.autostart.value_exists);
    EXPECT_EQ(sys.autostart.writes, 1);
    c.CheckBox1.PerformClick();
    EXPECT_FALSE(sys.autostart.value_exists);
}

}  // namespace
}  // namespace quillo
