#include "commands/command_list.h"

#include <gtest/gtest.h>

#include "platform/framework_error.h"
#include "shell/startup_lists.h"
#include "shell_fixture.h"

namespace quillo {
namespace {

class CommandListTest : public testing::Test, public ShellFixture {
protected:
    void Start(const std::string& messages) {
        File() = Ansi("[Messages]\r\n" + messages);
        LoadCommandList(app.settings, c.MSL, sys.dialogs);
    }
    void Add(const std::string& text) {
        c.MSL.text = text;
        Button5Click(app);
    }
};

TEST_F(CommandListTest, AddingToAnEmptyListWritesCountAndKeyOne) {
    Add("Copy,,keys ^c");
    EXPECT_EQ(File(), "[Messages]\r\nNumOfMessages=1\r\n1=Copy,,keys ^c\r\n");
    EXPECT_EQ(c.MSL.items, std::vector<std::string>{"Copy,,keys ^c"});
}

struct AddCase {
    const char* text;
    bool added;
};

// The stored entry is "Copy,,Keys ^C", "Блокнот" and "Tab  " (read back as "Tab"): an entry is
// equal as it reads back or as it was written, so adding "Tab  " once more stores nothing, while
// a text that differs from it only by its trailing blanks is added.
TEST_F(CommandListTest, AddRefusesOnlyEntriesEqualWithAToZFolded) {
    const AddCase cases[] = {
        {"Copy,,Keys ^C", false}, {"COPY,,keys ^c", false}, {"Copy,,keys ^v", true},
        {"блокнот", true},        {"Блокнот", false},       {"Tab  ", false},
        {"TAB  ", false},         {"Tab ", true},           {"tab", false},
    };
    for (const AddCase& tc : cases) {
        c.MSL.items.clear();
        Start("NumOfMessages=3\r\n1=Copy,,Keys ^C\r\n2=Блокнот\r\n3=Tab  \r\n");
        const std::string before = File();
        Add(tc.text);
        EXPECT_EQ(c.MSL.Count(), tc.added ? 4 : 3) << tc.text;
        EXPECT_EQ(File() != before, tc.added) << tc.text;
        if (tc.added) {
            EXPECT_TRUE(FileHas("NumOfMessages=4")) << tc.text;
            EXPECT_TRUE(FileHas(std::string("4=") + tc.text)) << tc.text;
        }
    }
}

// What counts is the file, not the items of MSL.
TEST_F(CommandListTest, AddComparesWithTheFile) {
    File() = "[Messages]\r\nNumOfMessages=1\r\n1=Paste\r\n";
    Add("paste");
    EXPECT_TRUE(c.MSL.items.empty());
    c.MSL.items = {"Cut"};
    File() = "";
    Add("Cut");
    EXPECT_EQ(c.MSL.items, (std::vector<std::string>{"Cut", "Cut"}));
}

TEST_F(CommandListTest, DeletingTheSecondOfFourMovesTheLaterKeysDownInOneReplace) {
    Start("NumOfMessages=4\r\n1=one\r\n2=two\r\n3=three\r\n4=four\r\n");
    c.MSL.SetItemIndex(1);
    const int replaces = m.store.replaces;

    Button6Click(app);

    EXPECT_EQ(File(), "[Messages]\r\nNumOfMessages=3\r\n1=one\r\n2=three\r\n3=four\r\n");
    EXPECT_EQ(m.store.replaces, replaces + 1);
    EXPECT_EQ(c.MSL.items, (std::vector<std::string>{"one", "three", "four"}));
    EXPECT_EQ(c.MSL.text, "two");  // the deleted text stays and can be added again
    Button5Click(app);
    EXPECT_TRUE(FileHas("4=two"));
}

// Entries move down as the file holds them: nothing cut, no quotes or blanks lost.
TEST_F(CommandListTest, DeletingMovesTheLaterEntriesByteForByte) {
    const std::string long_entry = "Long,," + std::string(3000, 'x');
    Start("NumOfMessages=3\r\n1=one\r\n2=" + long_entry + "\r\n3= 'quoted' \r\n");
    c.MSL.SetItemIndex(0);
    Button6Click(app);
    EXPECT_EQ(app.settings.ReadRaw("Messages", "1"), long_entry);
    EXPECT_EQ(app.settings.ReadRaw("Messages", "2"), " 'quoted' ");
}

TEST_F(CommandListTest, DeletingTheOnlyEntryLeavesCountZero) {
    Start("NumOfMessages=1\r\n1=only\r\n");
    c.MSL.SetItemIndex(0);
    Button6Click(app);
    EXPECT_EQ(File(), "[Messages]\r\nNumOfMessages=0\r\n");
    EXPECT_TRUE(c.MSL.items.empty());
}

TEST_F(CommandListTest, DeleteWithoutASelectedEntryDoesNothing) {
    Start("NumOfMessages=1\r\n1=only\r\n");
    const std::string before = File();
    Button6Click(app);
    EXPECT_EQ(File(), before);
    EXPECT_EQ(c.MSL.Count(), 1);
}

// A refused write leaves both the file and MSL as they were: no half-moved entries.
TEST_F(CommandListTest, RefusedAddChangesNeitherTheFileNorTheList) {
    Start("NumOfMessages=1\r\n1=one\r\n");
    const std::string before = File();
    m.store.refuse_writes = true;
    c.MSL.text = "two";

    EXPECT_THROW(Button5Click(app), WriteError);

    EXPECT_EQ(File(), before);
    EXPECT_EQ(c.MSL.items, std::vector<std::string>{"one"});
}

// A read of the file that fails once (another program held it a moment too long) and then
// succeeds: the entries the file holds are never overwritten or cut off by the new one, and the
// list stays in step with the file.
TEST_F(CommandListTest, AReadRefusedOnceLosesNoEntry) {
    for (int refused = 1; refused <= 3; ++refused) {
        SCOPED_TRACE(refused);
        c.MSL.items.clear();
        Start("NumOfMessages=3\r\n1=one\r\n2=two\r\n3=three\r\n");
        m.store.unreadable_reads = refused;
        c.MSL.text = "four";
        try {
            Button5Click(app);
        } catch (const ReadError&) {
            // told to the user; nothing changes
        }
        m.store.unreadable_reads = 0;
        const std::vector<std::string> before{"one", "two", "three"};
        std::vector<std::string> stored;
        for (int k = 1; k <= app.settings.ReadNumber("Messages", "NumOfMessages", 0); ++k) {
            stored.push_back(app.settings.ReadText("Messages", std::to_string(k), ""));
        }
        ASSERT_GE(stored.size(), before.size());
        EXPECT_EQ(std::vector<std::string>(stored.begin(), stored.begin() + 3), before);
        EXPECT_EQ(c.MSL.items, stored);
    }
}

TEST_F(CommandListTest, RefusedDeleteChangesNeitherTheFileNorTheList) {
    Start("NumOfMessages=3\r\n1=one\r\n2=two\r\n3=three\r\n");
    const std::string before = File();
    c.MSL.SetItemIndex(0);
    m.store.refuse_writes = true;

    EXPECT_THROW(Button6Click(app), WriteError);

    EXPECT_EQ(File(), before);
    EXPECT_EQ(c.MSL.items, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(c.MSL.ItemIndex(), 0);
}

TEST(FoldAsciiCase, FoldsOnlyAToZ) {
    EXPECT_EQ(FoldAsciiCase("AZaz@[`{Ж"), "azaz@[`{Ж");
}

}  // namespace
}  // namespace quillo
