// Button3Click: the selected symbol goes, everything after it moves down one place in the
// table, the settings file and both lists, or, when the file refuses the change, nothing moves.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "shell/startup_lists.h"

namespace quillo {
namespace {

// Starts each test with three loaded symbols and a snapshot of the file, against which a deletion,
// or its absence, is measured.
class DeletionTest : public EngineTest {
protected:
    DeletionTest() {
        m.File() =
            "[Main]\r\n1=0 \r\n2=90 180 \r\n3=270 \r\nA0=zero\r\nA1=one\r\nA2=*Calc,,calc.exe\r\n"
            "Num=3\r\n";
        LoadSymbols(m.settings, app.table, c.List1, c.List2, sys.dialogs);
        // Row 1 has two directions, so slot 2 lies past its length and Row() does not show it. It
        // serves to tell whether a move copies the whole row or just the used part.
        app.table.Directions[1][2] = 45;  // left behind by a Backspace
        // Taken after loading, so a write made while loading would not be counted as part of the
        // deletion.
        before_ = m.File();
        replaces_before_ = m.store.replaces;
    }
    void DeleteSelected(int selected) {
        c.List1.SetItemIndex(selected);
        User([this] { c.Button3.PerformClick(); });
    }
    // The used part of a row, cut at its stored length; slots beyond it may hold old values.
    std::vector<std::int32_t> Row(int i) const {
        const auto& row = app.table.Directions[i];
        return {row.begin(), row.begin() + app.table.Lengths[i]};
    }
    // Looks at the full row, past its length too, so no old direction can remain in a freed place.
    void ExpectRowCleared(int i) {
        EXPECT_EQ(app.table.Lengths[i], 0);
        EXPECT_EQ(app.table.Commands[i], "");
        for (std::int32_t d : app.table.Directions[i]) ASSERT_EQ(d, 0);
    }
    // Compares the file, the table and both lists with the loaded state. The empty fills show that
    // the picture was not cleared either, which a completed deletion does once.
    void ExpectNothingChanged() {
        EXPECT_EQ(m.File(), before_);
        EXPECT_EQ(app.table.Count, 3);
        EXPECT_EQ(Row(0), std::vector<std::int32_t>{0});
        EXPECT_EQ(Row(1), (std::vector<std::int32_t>{90, 180}));
        EXPECT_EQ(Row(2), std::vector<std::int32_t>{270});
        EXPECT_EQ(app.table.Commands[2], "*Calc,,calc.exe");
        EXPECT_EQ(c.List1.items, (std::vector<std::string>{"0", "1", "2"}));
        EXPECT_EQ(c.List2.items, (std::vector<std::string>{"zero", "one", "*Calc"}));
        EXPECT_TRUE(c.Image1.canvas.fills.empty());
    }

    // The file text and the count of file replacements right after loading.
    std::string before_;
    int replaces_before_ = 0;
};

TEST_F(DeletionTest, DeletingTheFirstMovesEveryLaterSymbolDownInOneWrite) {
    DeleteSelected(0);

    ASSERT_EQ(sys.dialogs.confirmations.size(), 1u);
    EXPECT_EQ(sys.dialogs.confirmations[0],
              (std::pair<std::string, std::string>{"Deleting",
                                                   "Do you really want to delete this symbol?"}));
    // A single replacement carries the removal, the shifted keys and the new Num together, so the
    // file never holds a half-moved state.
    EXPECT_EQ(m.store.replaces, replaces_before_ + 1);
    // Symbol i has directions key i+1 and command key Ai. With symbol 0 gone, key 2 becomes 1, key
    // 3 becomes 2, A1 becomes a0 and A2 becomes a1; the last key of each kind must disappear, or
    // it would be a stale duplicate. Lookup ignores the case of the key.
    EXPECT_EQ(ReadMain("1"), "90 180");
    EXPECT_EQ(ReadMain("2"), "270");
    EXPECT_EQ(ReadMain("3"), "<none>");
    EXPECT_EQ(ReadMain("a0"), "one");
    EXPECT_EQ(ReadMain("a1"), "*Calc,,calc.exe");
    EXPECT_EQ(ReadMain("a2"), "<none>");
    EXPECT_EQ(ReadMain("Num"), "2");

    EXPECT_EQ(app.table.Count, 2);
    EXPECT_EQ(Row(0), (std::vector<std::int32_t>{90, 180}));
    EXPECT_EQ(app.table.Directions[0][2], 45);  // the whole row moved
    EXPECT_EQ(app.table.Commands[0], "one");
    EXPECT_EQ(Row(1), std::vector<std::int32_t>{270});
    EXPECT_EQ(app.table.Commands[1], "*Calc,,calc.exe");
    ExpectRowCleared(2);

    EXPECT_EQ(c.List1.items, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(c.List2.items, (std::vector<std::string>{"one", "*Calc"}));
    ASSERT_EQ(c.Image1.canvas.fills.size(), 1u);
    EXPECT_EQ(c.Image1.canvas.fills[0].brush, kWhite);
    // The extent follows the widest remaining line, "*Calc", plus 2.
    EXPECT_EQ(c.List2.extent, c.List2.TextWidth("*Calc") + 2);
}

TEST_F(DeletionTest, DeletingTheLastShiftsNothing) {
    DeleteSelected(2);

    // Keys before the deleted symbol keep their numbers; just key 3, a2 and the count are
    // affected.
    EXPECT_EQ(ReadMain("1"), "0");
    EXPECT_EQ(ReadMain("2"), "90 180");
    EXPECT_EQ(ReadMain("3"), "<none>");
    EXPECT_EQ(ReadMain("a0"), "zero");
    EXPECT_EQ(ReadMain("a1"), "one");
    EXPECT_EQ(ReadMain("a2"), "<none>");
    EXPECT_EQ(ReadMain("Num"), "2");
    EXPECT_EQ(app.table.Count, 2);
    EXPECT_EQ(Row(1), (std::vector<std::int32_t>{90, 180}));
    ExpectRowCleared(2);
    EXPECT_EQ(c.List1.items, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(c.List2.items, (std::vector<std::string>{"zero", "one"}));
}

TEST_F(DeletionTest, CancelChangesNothing) {
    sys.dialogs.answer_ok = false;
    DeleteSelected(1);
    EXPECT_EQ(sys.dialogs.confirmations.size(), 1u);
    ExpectNothingChanged();
    EXPECT_EQ(c.List2.extent, 0);  // not even the extent
}

TEST_F(DeletionTest, RefusedWriteLeavesTableListsAndFileAsTheyWere) {
    m.store.refuse_writes = true;
    DeleteSelected(0);
    // The failure arrives as a message in the dialogs, not as an exception the test has to catch.
    EXPECT_EQ(sys.dialogs.errors, std::vector<std::string>{"Unable to write to .\\gesture.ini."});
    ExpectNothingChanged();
}

TEST_F(DeletionTest, TheLineOfASymbolBeingRecordedDeletesNothing) {
    // While a new symbol is recorded, its line follows the last symbol's, past the table.
    c.List1.Add("3");
    c.List2.Add("");
    DeleteSelected(3);
    EXPECT_TRUE(sys.dialogs.confirmations.empty());
    // The extra lines go again because the comparison below expects lists of three.
    c.List1.Delete(3);
    c.List2.Delete(3);
    ExpectNothingChanged();
}

TEST_F(DeletionTest, DeleteKeyInTheListDeletesLikeTheButton) {
    app.state.LanguageIndex = 1;
    sys.dialogs.answer_ok = false;
    // 46 is the code of the Delete key. The extent is recomputed even though no symbol is selected
    // and no question is asked.
    User([this] { List1KeyUp(app, 46); });  // nothing selected: only the extent
    EXPECT_TRUE(sys.dialogs.confirmations.empty());
    EXPECT_EQ(c.List2.extent, c.List2.TextWidth("*Calc") + 2);

    c.List1.SetItemIndex(1);
    User([this] { List1KeyUp(app, 45); });  // any other key does nothing
    EXPECT_TRUE(sys.dialogs.confirmations.empty());
    c.Button3.enabled = false;  // the key does not look at the button
    User([this] { List1KeyUp(app, 46); });
    ASSERT_EQ(sys.dialogs.confirmations.size(), 1u);
    EXPECT_EQ(
        sys.dialogs.confirmations[0],
        (std::pair<std::string, std::string>{"Удаление", "Действительно хотите удалить символ?"}));
    // The question was answered with a refusal, so the key press leaves the symbols as loaded.
    ExpectNothingChanged();
}

}  // namespace
}  // namespace quillo
