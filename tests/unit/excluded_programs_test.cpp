// The excluded programs on the in-memory platform: the dialog's buttons, the tray's one-click
// item, and the list in the file, the session and the hook library's block agreeing after each.
#include "input/excluded_programs.h"

#include <gtest/gtest.h>

#include "core/dispatch.h"
#include "input/excluded_range.h"
#include "platform/framework_error.h"
#include "shell/excluded_dialog.h"
#include "shell/main_form.h"
#include "shell/tray_and_fading.h"
#include "testing/memory_app.h"

namespace quillo {
namespace {

TopWindow Window(WindowId id, std::uint32_t pid, Rect bounds, std::string path,
                 bool topmost = false) {
    TopWindow w;
    w.id = id;
    w.pid = pid;
    w.bounds = bounds;
    w.topmost = topmost;
    w.name = std::string(FileNamePart(path));
    w.path = std::move(path);
    return w;
}

class ExcludedProgramsTest : public testing::Test {
protected:
    ExcludedProgramsTest() {
        ConnectHandlers(app);
        // From the top down: the taskbar, a viewer, Quillo, a browser, a CAD program.
        TopWindow taskbar = Window(10, 5, {0, 740, 1024, 768}, "C:\\Windows\\explorer.exe", true);
        taskbar.shell = true;
        TopWindow quillo = Window(12, 1, {50, 50, 300, 300}, "C:\\Quillo\\Quillo.exe");
        quillo.own = true;
        m.sys.desktop.windows = {
            taskbar,
            Window(11, 20, {600, 0, 1000, 400}, "C:\\Tools\\Viewer\\viewer.exe"),
            quillo,
            Window(13, 30, {0, 0, 800, 700}, "C:\\Program Files\\Browser\\browser.exe"),
            Window(14, 40, {0, 0, 1024, 740}, "D:\\CAD\\acad.exe"),
        };
        m.sys.desktop.foreground = 14;
    }
    std::vector<std::string> FileList() { return ReadExcludeList(m.settings); }
    // The list in the file, in the session and in the block agree.
    void ExpectAgreement(const std::vector<std::string>& entries) {
        EXPECT_EQ(FileList(), entries);
        EXPECT_EQ(app.ExcludedPrograms, entries);
        const ExcludedWindows expected = ExcludedWindowsFor(entries, m.sys.desktop.windows);
        EXPECT_EQ(m.sys.hooks.excluded.pids, expected.pids);
        EXPECT_EQ(m.sys.hooks.excluded.windows.size(), expected.windows.size());
    }

    MemoryApp m;
    App& app = m.app;
};

TEST_F(ExcludedProgramsTest, TheBlockHoldsTheListedProcessesAndTheWindowsDownToTheLowest) {
    const ExcludedWindows none = ExcludedWindowsFor({}, m.sys.desktop.windows);
    EXPECT_TRUE(none.pids.empty());
    EXPECT_TRUE(none.windows.empty());

    const ExcludedWindows viewer = ExcludedWindowsFor({"VIEWER.exe"}, m.sys.desktop.windows);
    EXPECT_EQ(viewer.pids, std::vector<std::uint32_t>{20});
    ASSERT_EQ(viewer.windows.size(), 2u);  // the taskbar over it, then the viewer itself
    EXPECT_TRUE(viewer.windows[0].topmost);
    EXPECT_FALSE(viewer.windows[0].listed);
    EXPECT_TRUE(viewer.windows[1].listed);

    // Quillo's own windows are never an excluded program's, whatever the list says.
    const ExcludedWindows cad =
        ExcludedWindowsFor({"d:\\cad\\ACAD.EXE", "Quillo.exe"}, m.sys.desktop.windows);
    EXPECT_EQ(cad.pids, std::vector<std::uint32_t>{40});
    ASSERT_EQ(cad.windows.size(), 5u);
    EXPECT_FALSE(cad.windows[2].listed);
    EXPECT_TRUE(cad.windows[4].listed);
}

// What the library reads at a press: the windows with their two marks, and no more processes
// and windows than the range holds (the lowest windows are cut off).
TEST_F(ExcludedProgramsTest, TheRangeHoldsTheMarksAndCutsOffWhatItCannotHold) {
    ExcludedWindows many;
    for (std::uint32_t pid = 1; pid <= 200; ++pid) many.pids.push_back(pid);
    for (int i = 0; i < 100; ++i) {
        many.windows.push_back({{i, i, i + 10, i + 10}, i % 2 == 0, i < 3});
    }
    const hookproto::ExcludedState state = ExcludedStateOf(many);
    ASSERT_EQ(state.pidCount, hookproto::kMaxExcludedPids);
    ASSERT_EQ(state.windowCount, hookproto::kMaxExcludedWindows);
    EXPECT_EQ(state.pids[0], 1u);
    EXPECT_EQ(state.pids[hookproto::kMaxExcludedPids - 1], hookproto::kMaxExcludedPids);
    EXPECT_EQ(state.windows[0].flags, hookproto::kWindowListed | hookproto::kWindowTopmost);
    EXPECT_EQ(state.windows[1].flags, hookproto::kWindowTopmost);
    EXPECT_EQ(state.windows[4].flags, hookproto::kWindowListed);
    EXPECT_EQ(state.windows[5].flags, 0u);
    EXPECT_EQ(state.windows[7].left, 7);
    EXPECT_EQ(state.windows[7].bottom, 17);
}

TEST_F(ExcludedProgramsTest, TheDialogAddsAndRemovesAndEveryPlaceAgrees) {
    m.File() = "[Main]\r\nNum=0\r\n";
    FormCreate(app);
    ExpectAgreement({});

    m.controls.Form.in_excluded_dialog = [&] {
        const std::vector<ProgramImage> offered = ExcludeCandidates(app);
        // Quillo and the taskbar are not offered; the rest by name.
        ASSERT_EQ(offered.size(), 3u);
        EXPECT_EQ(offered[0].name, "acad.exe");
        EXPECT_EQ(offered[1].name, "browser.exe");
        EXPECT_EQ(offered[2].name, "viewer.exe");

        EXPECT_EQ(ExcludedChosenAddClick(app, offered[2]), 0);
        ExpectAgreement({"viewer.exe"});
        EXPECT_EQ(ExcludedAddClick(app, "  \"blender.exe\" "), 1);
        ExpectAgreement({"viewer.exe", "blender.exe"});  // kept though it does not run
        // The same program again, in another case, selects the entry that names it.
        EXPECT_EQ(ExcludedAddClick(app, "Viewer.EXE"), 0);
        EXPECT_EQ(ExcludedAddClick(app, "   "), -1);
        m.controls.OD.answer = "C:\\Tools\\Viewer\\viewer.exe";
        EXPECT_EQ(ExcludedBrowseClick(app, m.controls.OD), 2);
        ExpectAgreement({"viewer.exe", "blender.exe", "C:\\Tools\\Viewer\\viewer.exe"});

        EXPECT_EQ(ExcludedRemoveClick(app, 0), 0);
        ExpectAgreement({"blender.exe", "C:\\Tools\\Viewer\\viewer.exe"});
        EXPECT_EQ(ExcludedRemoveClick(app, 1), 0);
        EXPECT_EQ(ExcludedRemoveClick(app, 0), -1);
        ExpectAgreement({});
    };
    m.controls.PM.onItemClick(kTrayExcludedPrograms);
    EXPECT_EQ(m.controls.Form.excluded_dialogs, 1);
    // Emptied, the section stays with no entries.
    EXPECT_NE(m.File().find("[Exclude]\r\nNum=0\r\n"), std::string::npos);
}

// An index that names no entry (the list changed under a stale selection) removes nothing: not
// the last entry, and nothing before the list.
TEST_F(ExcludedProgramsTest, ARemovalOfAnIndexPastTheListChangesNothing) {
    ASSERT_EQ(ExcludedAddClick(app, "viewer.exe"), 0);
    ASSERT_EQ(ExcludedAddClick(app, "blender.exe"), 1);
    const std::string file = m.File();
    for (int index : {-1, 2, 3}) {
        RemoveExcludedProgram(app, index);
        ExpectAgreement({"viewer.exe", "blender.exe"});
        EXPECT_EQ(m.File(), file) << index;
    }
}

TEST_F(ExcludedProgramsTest, TheTrayNamesTheProgramInFrontAndExcludesItInOneClick) {
    FormCreate(app);
    // The click on the tray icon puts the taskbar in front: the program before it is named.
    m.sys.desktop.foreground = 10;
    RefreshExcluded(app);
    app.state.LanguageIndex = 1;
    ExcludeMenuItems(app);
    EXPECT_EQ(m.controls.PM.captions[kTrayExcludeFront], "Исключить acad.exe");
    app.state.LanguageIndex = 0;
    ExcludeMenuItems(app);
    EXPECT_EQ(m.controls.PM.captions[kTrayExcludeFront], "Exclude acad.exe");
    EXPECT_TRUE(m.controls.PM.enabled.size() <= kTrayExcludeFront || m.controls.PM.enabled[kTrayExcludeFront]);

    m.controls.PM.onItemClick(kTrayExcludeFront);
    ExpectAgreement({"acad.exe"});
    ExcludeMenuItems(app);
    EXPECT_FALSE(m.controls.PM.enabled[kTrayExcludeFront]);  // excluded already

    // Quillo's own window in front changes nothing either.
    m.sys.desktop.foreground = 12;
    RefreshExcluded(app);
    EXPECT_EQ(FrontProgramEntry(app), "acad.exe");
}

// Until a program has been in front (only Quillo's own window or the taskbar so far), the tray's
// one-click item names none: it says what it would do, in the menu's language, and is greyed.
TEST_F(ExcludedProgramsTest, TheTrayItemNamesNoProgramUntilOneHasBeenInFront) {
    m.sys.desktop.foreground = 12;
    FormCreate(app);
    m.controls.Lang.items = {"English", "Russian"};
    const std::pair<int, const char*> languages[] = {
        {1, "Исключить программу на переднем плане"}, {0, "Exclude the program in front"}};
    for (const auto& [language, caption] : languages) {
        m.controls.Lang.SetItemIndex(language);
        LangChange(app);
        WMTrayIcon(app, kTrayRightButtonDown);
        ASSERT_GT(m.controls.PM.captions.size(), static_cast<std::size_t>(kTrayExcludeFront));
        EXPECT_EQ(m.controls.PM.captions[kTrayExcludeFront], caption);
        ASSERT_GT(m.controls.PM.enabled.size(), static_cast<std::size_t>(kTrayExcludeFront));
        EXPECT_FALSE(m.controls.PM.enabled[kTrayExcludeFront]);
    }
    EXPECT_EQ(m.controls.PM.popups.size(), 2u);
}

// The main window's button opens the same dialog, named in the window's language.
TEST_F(ExcludedProgramsTest, TheMainWindowsButtonOpensTheDialog) {
    FormCreate(app);
    m.controls.Lang.items = {"English", "Russian"};
    const std::pair<int, const char*> languages[] = {{0, "Excluded programs..."},
                                                     {1, "Программы-исключения..."}};
    int opened = 0;
    for (const auto& [language, caption] : languages) {
        m.controls.Lang.SetItemIndex(language);
        LangChange(app);
        EXPECT_EQ(m.controls.Button8.caption, caption);
        m.controls.Form.in_excluded_dialog = [&] { EXPECT_EQ(ExcludedAddClick(app, "viewer.exe"), 0); };
        m.controls.Button8.onClick();
        EXPECT_EQ(m.controls.Form.excluded_dialogs, ++opened);
        ExpectAgreement({"viewer.exe"});
    }
}

// The refresh timer lists the windows and keeps the block current only while the list has
// entries; with none, only a new window in front is looked at, for the program the tray names.
TEST_F(ExcludedProgramsTest, TheTimerListsTheWindowsOnlyWhileAProgramIsExcluded) {
    m.File() = "[Main]\r\nNum=0\r\n";
    FormCreate(app);
    MemoryDesktop& desktop = m.sys.desktop;
    auto ticks = [&](int n) {
        const int lists = desktop.window_lists, writes = m.sys.hooks.excluded_writes;
        for (int i = 0; i < n; ++i) ExcludedRefreshTick(app);
        return std::pair{desktop.window_lists - lists, m.sys.hooks.excluded_writes - writes};
    };
    EXPECT_EQ(ticks(8), (std::pair{0, 0}));
    desktop.foreground = 11;  // the viewer comes to the front: looked at once
    EXPECT_EQ(ticks(8), (std::pair{1, 0}));
    EXPECT_EQ(FrontProgramEntry(app), "viewer.exe");

    ExcludedAddClick(app, "acad.exe");
    EXPECT_EQ(ticks(8).first, 8);
    desktop.windows[4].bounds = {100, 100, 900, 700};  // the excluded window moves
    EXPECT_EQ(ticks(1), (std::pair{1, 1}));
    EXPECT_EQ(m.sys.hooks.excluded.windows.back().bounds, (Rect{100, 100, 900, 700}));

    ExcludedRemoveClick(app, 0);
    EXPECT_TRUE(m.sys.hooks.excluded.windows.empty());
    desktop.windows[4].bounds = {0, 0, 1024, 740};
    EXPECT_EQ(ticks(8), (std::pair{0, 0}));
    desktop.foreground = 14;
    EXPECT_EQ(ticks(8), (std::pair{1, 0}));
    EXPECT_EQ(FrontProgramEntry(app), "acad.exe");
}

// The excluded program's window is the top one and the only one the block needs (the taskbar
// hidden): each change of it reaches the library at the next tick, so a press where the window
// is now keeps the button the program's own. The library also decides by the process of the
// window in front: a program started again has a new one, though its window may open where the
// old one was.
TEST_F(ExcludedProgramsTest, TheLibraryFollowsEveryChangeOfTheOnlyWindowItNeeds) {
    m.File() = "[Exclude]\r\nNum=1\r\n1=viewer.exe\r\n";
    MemoryDesktop& desktop = m.sys.desktop;
    desktop.windows.erase(desktop.windows.begin());
    FormCreate(app);
    ASSERT_EQ(m.sys.hooks.excluded.windows.size(), 1u);
    const std::uint32_t first = desktop.windows[0].pid;
    struct Change {
        const char* what;
        Rect bounds;
        bool topmost;
        std::uint32_t pid;
    };
    const Change changes[] = {
        {"moved", {100, 50, 500, 450}, false, first},
        {"resized", {100, 50, 700, 600}, false, first},
        {"made topmost", {100, 50, 700, 600}, true, first},
        {"maximised, no longer topmost", {0, 0, 1024, 768}, false, first},
        {"closed and started again, its window where it was", {0, 0, 1024, 768}, false,
         first + 4000},
    };
    for (const Change& c : changes) {
        desktop.windows[0].bounds = c.bounds;
        desktop.windows[0].topmost = c.topmost;
        desktop.windows[0].pid = c.pid;
        ExcludedRefreshTick(app);
        ASSERT_EQ(m.sys.hooks.excluded.windows.size(), 1u) << c.what;
        EXPECT_EQ(m.sys.hooks.excluded.windows[0].bounds, c.bounds) << c.what;
        EXPECT_EQ(m.sys.hooks.excluded.windows[0].topmost, c.topmost) << c.what;
        EXPECT_TRUE(m.sys.hooks.excluded.windows[0].listed) << c.what;
        EXPECT_EQ(m.sys.hooks.excluded.pids, std::vector<std::uint32_t>{c.pid}) << c.what;
    }
}

TEST_F(ExcludedProgramsTest, ARefusedWriteChangesNothingAndIsTold) {
    m.File() = "[Exclude]\r\nNum=1\r\n1=acad.exe\r\n";
    FormCreate(app);
    ExpectAgreement({"acad.exe"});
    m.store.refuse_writes = true;
    Dispatch(m.sys.dialogs, [&] { ExcludedAddClick(app, "viewer.exe"); });
    Dispatch(m.sys.dialogs, [&] { ExcludedRemoveClick(app, 0); });
    ExpectAgreement({"acad.exe"});
    EXPECT_EQ(m.sys.dialogs.errors.size(), 2u);
}

// The file could not be read when start-up took the list (it became unreadable after the
// session began): the session's empty list is not the file's. A change takes the file's list
// first, so no entry the session never saw is written away.
TEST_F(ExcludedProgramsTest, AListThatStartUpCouldNotReadIsTakenBeforeAChange) {
    m.File() = "[Exclude]\r\nNum=1\r\n1=acad.exe\r\n";
    m.settings.BeginSession(m.sys.clock);
    m.store.unreadable = true;
    LoadExcludedPrograms(app);
    EXPECT_TRUE(app.ExcludedPrograms.empty());
    // Still unreadable at the change: refused and told, nothing lost.
    Dispatch(m.sys.dialogs, [&] { ExcludedAddClick(app, "viewer.exe"); });
    EXPECT_EQ(m.sys.dialogs.errors.size(), 1u);
    EXPECT_EQ(m.File(), "[Exclude]\r\nNum=1\r\n1=acad.exe\r\n");
    m.store.unreadable = false;
    // Unreadable for the look that would take the list, and readable again for the write (a
    // scanner let go of it in between): refused all the same, nothing lost.
    m.store.unreadable_reads = 1;
    Dispatch(m.sys.dialogs, [&] { ExcludedAddClick(app, "viewer.exe"); });
    EXPECT_EQ(m.File(), "[Exclude]\r\nNum=1\r\n1=acad.exe\r\n");
    Dispatch(m.sys.dialogs, [&] { ExcludedRemoveClick(app, 0); });
    EXPECT_EQ(m.File(), "[Exclude]\r\nNum=1\r\n1=acad.exe\r\n");

    Dispatch(m.sys.dialogs, [&] { ExcludedAddClick(app, "viewer.exe"); });
    ExpectAgreement({"acad.exe", "viewer.exe"});

    // A removal picked from a list that was not the file's removes nothing: the dialog shows
    // the file's list instead.
    m.store.unreadable = true;
    LoadExcludedPrograms(app);
    m.store.unreadable = false;
    Dispatch(m.sys.dialogs, [&] { ExcludedRemoveClick(app, 0); });
    ExpectAgreement({"acad.exe", "viewer.exe"});
    Dispatch(m.sys.dialogs, [&] { ExcludedRemoveClick(app, 0); });
    ExpectAgreement({"viewer.exe"});
}

TEST_F(ExcludedProgramsTest, AFileWithoutTheSectionGetsNone) {
    m.File() = "[Main]\r\nNum=0\r\n";
    FormCreate(app);
    RefreshExcluded(app);
    EXPECT_EQ(m.File().find("Exclude"), std::string::npos);
    EXPECT_TRUE(m.sys.hooks.excluded.pids.empty());
}

}  // namespace
}  // namespace quillo
