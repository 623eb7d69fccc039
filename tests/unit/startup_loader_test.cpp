/*
 * Checks how start-up turns the settings file into the symbol table, its two list boxes and the
 * command list, and how a table row becomes text again. A test puts a whole file into an in-memory
 * store, runs the command-list load and then the symbol load, and compares the table, the lists,
 * the recorded error boxes and the file itself. Directions are stored under keys counted from 1,
 * while command keys and table rows count from 0, so key 2 and key A1 both belong to row 1.
 */
#include "shell/startup_lists.h"

#include <gtest/gtest.h>

#include "model/symbol_table.h"
#include "testing/memory_controls.h"
#include "testing/memory_storage.h"
#include "testing/memory_system.h"

namespace quillo {
namespace {

class StartupLoaderTest : public testing::Test {
protected:
    // Replaces the whole file text but does not reset the table or the lists; a test that loads
    // twice must empty them itself.
    void Load(const std::string& file) {
        store.files["gesture.ini"] = file;
        LoadCommandList(settings, msl, sys.dialogs);
        LoadSymbols(settings, table, list1, list2, sys.dialogs);
    }
    // Copies only the first Lengths[i] cells, so leftovers past the length go unnoticed here and
    // need a direct look at Directions.
    std::vector<std::int32_t> Row(int i) {
        return {table.Directions[i].begin(), table.Directions[i].begin() + table.Lengths[i]};
    }

    MemoryFileStore store;
    Cp1251CodePage code_page;
    // Must stay below the store and the code page: members are built in declaration order, and
    // this one is given both.
    SettingsFile settings{store, code_page, "gesture.ini"};
    MemorySystem sys;
    SymbolTable table;
    MemoryListBox list1, list2;
    MemoryComboBox msl;
};

TEST_F(StartupLoaderTest, LoadsSymbolsCommandsAndBothLists) {
    Load(
        "[Main]\r\nNum=3\r\n1=0 90 180 \r\n2=30 30\r\n3=-5 $10\r\n"
        "A0=C:\\notes.txt\r\na1=*Copy,,keys ^c\r\n");
    EXPECT_EQ(table.Count, 3);
    EXPECT_EQ(Row(0), (std::vector<std::int32_t>{0, 90, 180}));
    EXPECT_EQ(Row(1), (std::vector<std::int32_t>{30, 30}));
    EXPECT_EQ(Row(2), (std::vector<std::int32_t>{-5, 16}));
    EXPECT_EQ(table.Commands[1], "*Copy,,keys ^c");
    EXPECT_EQ(list1.items, (std::vector<std::string>{"0", "1", "2"}));
    // The list shows only the part of a command before ",,", while the table keeps it whole; a
    // symbol without a command still gets an empty line.
    EXPECT_EQ(list2.items, (std::vector<std::string>{"C:\\notes.txt", "*Copy", ""}));
    EXPECT_TRUE(sys.dialogs.errors.empty());
}

TEST_F(StartupLoaderTest, AbsentFileLoadsNothing) {
    LoadCommandList(settings, msl, sys.dialogs);
    LoadSymbols(settings, table, list1, list2, sys.dialogs);
    EXPECT_EQ(table.Count, 0);
    EXPECT_TRUE(list1.items.empty());
    EXPECT_TRUE(msl.items.empty());
    EXPECT_TRUE(store.files.empty());  // loading never creates the file
}

TEST_F(StartupLoaderTest, MissingDirectionsEntryKeepsListsInStepWithSymbolNumbers) {
    Load("[Main]\r\nNum=3\r\n1=0 \r\n3=90 \r\na1=notepad.exe\r\na2=calc.exe\r\n");
    EXPECT_EQ(table.Count, 3);
    // Key 2 is absent, yet row 1 stays as an empty symbol. Skipping it would move 90 to row 1,
    // away from its command a2.
    EXPECT_EQ(table.Lengths[1], 0);
    EXPECT_EQ(Row(2), (std::vector<std::int32_t>{90}));
    EXPECT_EQ(list1.items, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(list2.items, (std::vector<std::string>{"", "notepad.exe", "calc.exe"}));
}

TEST_F(StartupLoaderTest, BadDirectionShowsTheErrorAndKeepsTheSymbolsBeforeIt) {
    // The two spaces after 90 enclose an empty piece, which is the '' in the message. Symbol 3 is
    // well formed but is not loaded either.
    Load("[Main]\r\nNum=3\r\n1=0 \r\n2=90  180\r\n3=0\r\nA0=a\r\nA1=b\r\n");
    ASSERT_EQ(sys.dialogs.errors.size(), 1u);
    EXPECT_EQ(sys.dialogs.errors[0], "'' is not a valid integer value.");
    EXPECT_EQ(table.Count, 1);
    EXPECT_EQ(list1.items, std::vector<std::string>{"0"});
    EXPECT_EQ(list2.items, std::vector<std::string>{"a"});
    // The half-read row is left clean.
    EXPECT_EQ(table.Directions[1][0], 0);
    EXPECT_EQ(table.Lengths[1], 0);
    EXPECT_TRUE(table.Commands[1].empty());
}

TEST_F(StartupLoaderTest, StaysInsideTheTable) {
    std::string file = "[Main]\r\nNum=500\r\n";
    std::string many;
    for (int k = 0; k < 150; ++k) many += "30 ";
    for (int i = 1; i <= 500; ++i) file += std::to_string(i) + "=" + many + "\r\n";
    Load(file);
    EXPECT_EQ(table.Count, kMaxSymbols);
    EXPECT_EQ(table.Lengths[100], kMaxDirections);
    EXPECT_EQ(list1.Count(), kMaxSymbols);

    // Without this reset, rows from the first load would hide what Num=-4 gives.
    SymbolTable fresh;
    table = fresh;
    list1.Clear();
    list2.Clear();
    Load("[Main]\r\nNum=-4\r\n1=0\r\n");
    EXPECT_EQ(table.Count, 0);
    EXPECT_TRUE(list1.items.empty());
}

TEST_F(StartupLoaderTest, CommandListSkipsGapsAndRenumbersTheFile) {
    // Key 2 is absent and is dropped; key 3 is present but empty and is kept. So 3 moves to 2, 4
    // moves to 3, and the count falls from 4 to 3.
    Load("[Messages]\r\nNumOfMessages=4\r\n1=One,,keys a\r\n3=\r\n4=Four\r\n5=Beyond\r\n");
    EXPECT_EQ(msl.items, (std::vector<std::string>{"One,,keys a", "", "Four"}));
    EXPECT_EQ(settings.ReadNumber("Messages", "NumOfMessages", 0), 3);
    EXPECT_EQ(settings.ReadText("Messages", "2", "?"), "");
    EXPECT_EQ(settings.ReadText("Messages", "3", "?"), "Four");
    EXPECT_FALSE(settings.KeyExists("Messages", "4"));
    EXPECT_EQ(settings.ReadText("Messages", "5", "?"), "Beyond");  // never counted, left alone
}

// Closing up the gaps moves each entry as the file holds it: a long entry is not cut to what
// a read returns, quotes and blanks stay.
TEST_F(StartupLoaderTest, CommandListRenumberingMovesEntriesByteForByte) {
    // 3006 bytes, longer than the 2047 that a read returns, so moving entries through ordinary
    // reads would cut it.
    const std::string long_entry = "Long,," + std::string(3000, 'x');
    Load("[Messages]\r\nNumOfMessages=3\r\n2=" + long_entry + "\r\n3=  \"  quoted \"  \r\n");
    EXPECT_EQ(settings.ReadRaw("Messages", "1"), long_entry);
    EXPECT_EQ(settings.ReadRaw("Messages", "2"), "  \"  quoted \"  ");
    EXPECT_FALSE(settings.KeyExists("Messages", "3"));
    EXPECT_EQ(settings.ReadNumber("Messages", "NumOfMessages", 0), 2);
    // The list shows what a read returns.
    ASSERT_EQ(msl.items.size(), 2u);
    EXPECT_EQ(msl.items[0].size(), 2047u);
    EXPECT_EQ(msl.items[1], "  quoted ");
}

// The conversion error's box runs other handlers while it is open; what they write (Exit
// saving the language, say) reaches the file.
TEST_F(StartupLoaderTest, WritesMadeWhileTheConversionErrorIsShownReachTheFile) {
    // Set before Load because the box opens inside it, when "2=x" fails to convert.
    sys.dialogs.while_error_open = [&](const std::string&) {
        settings.WriteText("Main", "Language", "Russian");
    };
    Load("[Main]\r\nNum=2\r\n1=0 \r\n2=x\r\n");
    EXPECT_EQ(table.Count, 1);
    EXPECT_EQ(settings.ReadText("Main", "Language", ""), "Russian");
}

TEST_F(StartupLoaderTest, CommandListWithoutGapsIsNotRewritten) {
    Load("[Messages]\r\nNumOfMessages=2\r\n1=a\r\n2=b\r\n");
    EXPECT_EQ(msl.items, (std::vector<std::string>{"a", "b"}));
    // Load puts the text straight into the store's map, so a replace counted here could only come
    // from the loaders.
    EXPECT_EQ(store.replaces, 0);
}

TEST(DirectionsText, EachDirectionFollowedByASpace) {
    SymbolTable table;
    // The first direction is a real 0, so only the length tells used cells from unused ones.
    table.Directions[0] = {0, 90, 180};
    table.Lengths[0] = 3;
    EXPECT_EQ(DirectionsText(table, 0), "0 90 180 ");
    EXPECT_EQ(DirectionsText(table, 1), "");
}

}  // namespace
}  // namespace quillo
