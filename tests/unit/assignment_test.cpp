/*
 * Drives the routes that bind a command to a line of List2: the file dialog, the script text in
 * MSL, the inline editor, clicks, the context popup and dropped files. The fixture loads a known
 * settings text into the table and both lists, and the tests then compare the shown line, the
 * table's command and the matching A key in the file. Clicks also share app.List2Tag, which holds
 * the armed line, and c.InlineEditor, so state left by one click decides what the next one does.
 */
#include "commands/assignment.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/framework_error.h"
#include "shell/startup_lists.h"
#include "shell_fixture.h"

namespace quillo {
namespace {

// Three symbols: a file, a script command and none; List2 line i at y 13*i to 13*i+12.
class AssignmentTest : public testing::Test, public ShellFixture {
protected:
    static constexpr char kFile[] =
        "[Main]\r\nNum=3\r\n1=0 \r\n2=90 \r\n3=180 \r\nA0=C:\\a.exe\r\nA1=*Copy,,keys ^c\r\n";

    // The text must be in place before LoadSymbols reads it. ExeDir is the directory that the
    // binding routes are expected to make current again.
    AssignmentTest() {
        File() = kFile;
        app.state.ExeDir = "C:\\Quillo\\";
        LoadSymbols(app.settings, app.table, c.List1, c.List2, sys.dialogs);
    }

    // Five pixels below the top of the item, so Line(2) is y 31, within 26 to 38.
    static Point Line(int i) { return {10, i * MemoryListBox::kItemHeight + 5}; }

    // A click of the user: the press selects the line under the left button, the release
    // follows.
    void Click(MouseKey key, Point p) {
        // The press handler runs before the selection moves, so it still sees the line selected by
        // the previous click. Other buttons leave the selection alone.
        List2MouseDown(app);
        if (key == MouseKey::Left && c.List2.ItemAt(p) >= 0)
            c.List2.SetItemIndex(c.List2.ItemAt(p));
        List2MouseUp(app, key, p);
    }
    // Compares the whole text, so a rewrite that merely reorders or reformats keys also counts as
    // a change.
    bool FileUnchanged() { return File() == kFile; }
};

TEST_F(AssignmentTest, FileRouteBindsThePathAndRestoresTheCurrentDirectory) {
    c.List2.SetItemIndex(2);
    c.OD.answer = "D:\\Tools\\My App\\run.exe";
    sys.process.current_dir = "D:\\Tools\\My App\\";  // where the dialog left it

    N1Click(app);

    EXPECT_EQ(c.List2.items[2], "D:\\Tools\\My App\\run.exe");
    EXPECT_EQ(app.table.Commands[2], "D:\\Tools\\My App\\run.exe");
    EXPECT_TRUE(FileHas("A2=D:\\Tools\\My App\\run.exe"));
    EXPECT_EQ(sys.process.current_dir, "C:\\Quillo\\");
    // With -1 no line is armed, so the next click on this line arms it instead of opening the
    // editor.
    EXPECT_EQ(app.List2Tag, -1);
}

TEST_F(AssignmentTest, CancelledDialogBindsNothingButDisarms) {
    c.List2.SetItemIndex(0);
    // Armed by hand, so that the -1 at the end proves a reset took place even though nothing was
    // bound.
    app.List2Tag = 0;
    List2DblClick(app);
    EXPECT_EQ(c.OD.executions, 1);
    EXPECT_TRUE(FileUnchanged());
    EXPECT_EQ(app.List2Tag, -1);
}

TEST_F(AssignmentTest, CommandRouteBindsTheWholeEntryAndShowsItsName) {
    c.List2.SetItemIndex(2);
    c.MSL.text = "Paste,,keys ^v";
    sys.process.current_dir = "D:\\";
    N2Click(app);
    EXPECT_EQ(c.List2.items[2], "*Paste");
    EXPECT_EQ(app.table.Commands[2], "*Paste,,keys ^v");
    EXPECT_TRUE(FileHas("A2=*Paste,,keys ^v"));
    EXPECT_EQ(sys.process.current_dir, "C:\\Quillo\\");

    c.MSL.text = "";
    c.List2.SetItemIndex(0);
    N2Click(app);
    EXPECT_EQ(app.table.Commands[0], "C:\\a.exe");
}

TEST_F(AssignmentTest, NoSelectedLineMakesEveryRouteDoNothing) {
    c.MSL.text = "Paste,,keys ^v";
    c.OD.answer = "D:\\x.exe";
    // Loading leaves no line selected. Both a command text and a dialog answer are ready, so a
    // route that skipped the selection check would show up as a dialog execution or a changed
    // file.
    for (auto route : {N1Click, N2Click, N3Click, N4Click, N5Click}) route(app);
    c.InlineEditor.text = "typed";
    EKP(app, kKeyEnter);
    EXPECT_EQ(c.OD.executions, 0);
    EXPECT_TRUE(FileUnchanged());
    EXPECT_FALSE(c.InlineEditor.visible);  // Enter still closes the editor
}

// One editor route with the text it should offer and the part it should select. The selection
// starts after the prefix, so typing replaces the address and keeps the prefix: "mailto:" has 7
// characters and "C:\a.exe" has 8, hence 7 and 8.
struct EditorCase {
    std::function<void(App&)> route;
    const char* text;
    int selection_start, selection_length;
};

TEST_F(AssignmentTest, EditorRoutesOpenOverTheLineWithTheirPrefix) {
    const EditorCase cases[] = {
        {N3Click, "C:\\a.exe", 0, 8},
        {N4Click, "mailto:C:\\a.exe", 7, 8},
        {N5Click, "http://C:\\a.exe", 7, 8},
    };
    c.List2.items[0] = "C:\\a.exe";
    for (const EditorCase& tc : cases) {
        // A fresh editor for each case, or visible and focused could be left over from the route
        // before.
        c.InlineEditor = MemoryEdit{};
        c.List2.SetItemIndex(0);
        tc.route(app);
        EXPECT_EQ(c.InlineEditor.text, tc.text);
        EXPECT_EQ(c.InlineEditor.selection_start, tc.selection_start) << tc.text;
        EXPECT_EQ(c.InlineEditor.selection_length, tc.selection_length) << tc.text;
        EXPECT_TRUE(c.InlineEditor.visible);
        EXPECT_TRUE(c.InlineEditor.focused);
    }
    c.List2.SetItemIndex(2);
    N4Click(app);
    EXPECT_EQ(c.InlineEditor.bounds, (Rect{0, 26, 329, 26 + kInlineEditorHeight}));
}

// The selection counts the edit control's UTF-16 units, not bytes, so a Cyrillic line is
// selected whole, and a character outside the BMP (lead byte 0xF0) counts two units.
TEST_F(AssignmentTest, EditorSelectionCountsCharacters) {
    // Seven Cyrillic letters are 14 bytes but 7 units; the second line is 1 + 2 + 1 = 4 units. Its
    // literal is split before "b" because b is a hex digit and would otherwise be read as part of
    // the \x80 escape.
    const std::pair<const char*, int> cases[] = {
        {"Блокнот", 7}, {"a\xF0\x9F\x98\x80" "b", 4},  // U+1F600
    };
    for (const auto& [line, units] : cases) {
        c.List2.items[1] = line;
        c.List2.SetItemIndex(1);
        N5Click(app);
        EXPECT_EQ(c.InlineEditor.selection_start, 7) << line;
        EXPECT_EQ(c.InlineEditor.selection_length, units) << line;
    }
}

TEST_F(AssignmentTest, EnterBindsTheTypedTextEscAndEmptyEnterBindNothing) {
    c.List2.SetItemIndex(2);
    N3Click(app);
    c.InlineEditor.text = "https://example.org/a-much-longer-link";
    EKP(app, 'x');  // an ordinary key only edits
    EXPECT_TRUE(c.InlineEditor.visible);
    EKP(app, kKeyEnter);
    EXPECT_EQ(app.table.Commands[2], "https://example.org/a-much-longer-link");
    EXPECT_TRUE(FileHas("A2=https://example.org/a-much-longer-link"));
    EXPECT_FALSE(c.InlineEditor.visible);
    EXPECT_TRUE(c.InlineEditor.text.empty());
    // The new text is 38 characters long and the widest line, so it sets the scroll extent.
    EXPECT_EQ(c.List2.extent, 38 * MemoryListBox::kCharWidth + 2);

    for (std::string text : {"typed but cancelled", ""}) {
        N3Click(app);
        c.InlineEditor.text = text;
        // The empty text goes with Enter and the other with Escape; either way the link bound
        // above must survive.
        EKP(app, text.empty() ? kKeyEnter : kKeyEscape);
        EXPECT_FALSE(c.InlineEditor.visible);
        EXPECT_EQ(app.table.Commands[2], "https://example.org/a-much-longer-link");
    }
}

TEST_F(AssignmentTest, CustomOnAScriptLineBindsItsShortForm) {
    c.List2.SetItemIndex(1);
    // The editor opens with the shown line, "*Copy", and not with the stored "*Copy,,keys ^c".
    // Enter without typing therefore binds the shown text, and the script part is gone.
    N3Click(app);
    EKP(app, kKeyEnter);
    EXPECT_EQ(app.table.Commands[1], "*Copy");
}

// A sequence of clicks, with the tag and the editor state expected after the last of them.
struct ClickCase {
    const char* name;
    std::vector<std::pair<MouseKey, int>> clicks;  // button and line (-1: below the lines)
    int tag;
    bool editor_open;
};

TEST_F(AssignmentTest, List2TagArmsOnTheFirstClickAndOpensOnTheSecond) {
    const ClickCase cases[] = {
        {"first click arms", {{MouseKey::Left, 1}}, 1, false},
        {"second click opens", {{MouseKey::Left, 1}, {MouseKey::Left, 1}}, 1, true},
        {"another line moves the arming",
         {{MouseKey::Left, 1}, {MouseKey::Left, 2}, {MouseKey::Left, 1}},
         1,
         false},
        {"a press on the open editor disarms",
         {{MouseKey::Left, 1}, {MouseKey::Left, 1}, {MouseKey::Left, 1}},
         1,
         false},
        {"and the next click opens again",
         {{MouseKey::Left, 1}, {MouseKey::Left, 1}, {MouseKey::Left, 1}, {MouseKey::Left, 1}},
         1,
         true},
        {"right and middle buttons neither arm nor open",
         {{MouseKey::Left, 0}, {MouseKey::Right, 0}, {MouseKey::Middle, 0}},
         0,
         false},
        {"a release below the lines does nothing",
         {{MouseKey::Left, 0}, {MouseKey::Left, -1}},
         0,
         false},
    };
    for (const ClickCase& tc : cases) {
        // -2 matches no line, so the first click of a case can only arm. Without these resets a
        // case would start from the arming and the editor of the one before.
        app.List2Tag = -2;
        c.List2.SetItemIndex(-1);
        c.InlineEditor = MemoryEdit{};
        // Line(7) is y 96, below the three lines, which end at y 38.
        for (auto [key, line] : tc.clicks) Click(key, line >= 0 ? Line(line) : Line(7));
        EXPECT_EQ(app.List2Tag, tc.tag) << tc.name;
        EXPECT_EQ(c.InlineEditor.visible, tc.editor_open) << tc.name;
    }
}

TEST_F(AssignmentTest, AfterEnterOrEscTheLineStaysArmed) {
    Click(MouseKey::Left, Line(2));
    Click(MouseKey::Left, Line(2));
    ASSERT_TRUE(c.InlineEditor.visible);
    // Escape closes the editor without touching the tag, so one click is enough to open it again.
    EKP(app, kKeyEscape);
    Click(MouseKey::Left, Line(2));
    EXPECT_TRUE(c.InlineEditor.visible);
}

TEST_F(AssignmentTest, FileRouteDisarmsTheLine) {
    Click(MouseKey::Left, Line(0));
    List2DblClick(app);
    Click(MouseKey::Left, Line(0));
    EXPECT_FALSE(c.InlineEditor.visible);
    EXPECT_EQ(app.List2Tag, 0);
}

TEST_F(AssignmentTest, ContextPopupClosesTheEditorAndSelectsTheLineUnderTheCursor) {
    c.List2.SetItemIndex(0);
    N3Click(app);
    List2ContextPopup(app, Line(2));
    EXPECT_FALSE(c.InlineEditor.visible);
    EXPECT_TRUE(c.InlineEditor.text.empty());
    EXPECT_EQ(c.List2.ItemIndex(), 2);
    List2ContextPopup(app, Line(9));  // below the last line: the selection stays
    EXPECT_EQ(c.List2.ItemIndex(), 2);
    // The popup also clears the arming: a left click after it starts again with the first step.
    EXPECT_EQ(app.List2Tag, -2);
}

TEST_F(AssignmentTest, OneDroppedFileBindsToTheLineUnderTheDropWithItsWholePath) {
    c.List2.SetItemIndex(0);
    const std::string deep = "C:\\" + std::string(300, 'd') + "\\tool.exe";  // past 255
    WMDropFiles(app, {deep}, Line(2));
    EXPECT_EQ(app.table.Commands[2], deep);
    EXPECT_EQ(c.List2.items[2], deep);
    EXPECT_TRUE(FileHas("A2=" + deep));
    EXPECT_EQ(c.List2.ItemIndex(), 0);

    // Three drops that must bind nothing: two files at once, a point below the lines (Line(5) is y
    // 70) and an empty list.
    const std::string before = File();
    WMDropFiles(app, {"C:\\one.txt", "C:\\two.txt"}, Line(1));
    WMDropFiles(app, {"C:\\one.txt"}, Line(5));
    WMDropFiles(app, {}, Line(1));
    EXPECT_EQ(File(), before);
    EXPECT_EQ(app.table.Commands[1], "*Copy,,keys ^c");
}

TEST_F(AssignmentTest, RefusedWriteKeepsTheLineAndTableAndLeavesTheFile) {
    m.store.refuse_writes = true;
    c.List2.SetItemIndex(0);
    c.OD.answer = "D:\\b.exe";
    // By the time the error reaches the caller, the line and the table already hold the new
    // command; the file alone keeps the old one.
    EXPECT_THROW(List2DblClick(app), WriteError);
    EXPECT_EQ(c.List2.items[0], "D:\\b.exe");
    EXPECT_EQ(app.table.Commands[0], "D:\\b.exe");
    EXPECT_TRUE(FileUnchanged());
}

// The editors' limit is what the file gives back: a command of that length survives a reload.
TEST_F(AssignmentTest, EditLimitMatchesWhatTheFileReadsBack) {
    const std::string longest(static_cast<std::size_t>(kMaxEditLength), 'q');
    AssignCommand(app, 2, longest, longest);
    AssignCommand(app, 1, longest + "!", longest + "!");
    // A fresh table and fresh lists, so the commands compared below can have come from nowhere but
    // the file.
    SymbolTable reloaded;
    MemoryListBox list1, list2;
    LoadSymbols(app.settings, reloaded, list1, list2, sys.dialogs);
    EXPECT_EQ(reloaded.Commands[2], longest);
    EXPECT_EQ(reloaded.Commands[1], longest);  // one more character would be cut
}

// A recording ended before its first direction leaves a symbol that only memory knows: its
// command must not reach the file, where the next symbol recorded in that row would get it.
TEST_F(AssignmentTest, ACommandForASymbolWithoutADirectionsKeyStaysOutOfTheFile) {
    // Builds by hand a fourth symbol that has a table row and list lines but no directions key 4
    // in the file. Binding to it updates the table, while key a3 must not be written.
    app.table.Count = 4;
    c.List1.Add("3");
    c.List2.Add("");
    c.List2.SetItemIndex(3);
    c.OD.answer = "C:\\stray.exe";
    N1Click(app);
    EXPECT_EQ(app.table.Commands[3], "C:\\stray.exe");
    EXPECT_FALSE(m.settings.KeyExists("Main", "a3"));
    EXPECT_TRUE(FileUnchanged());
}

}  // namespace
}  // namespace quillo
