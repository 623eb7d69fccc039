// Settings files that the fuzzer found to stall the program: an entry count far beyond the
// entries the file holds costs nothing more than the entries themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_list.h"
#include "shell/startup_lists.h"
#include "shell_fixture.h"

namespace quillo {
namespace {

// Before, each number up to the count was looked up: 2^31 - 1 lookups at start-up.
TEST(HostileFile, HugeEntryCountLoadsTheEntriesAndClosesUpTheGaps) {
    ShellFixture f;
    f.File() =
        "[Messages]\r\nNumOfMessages=2147483647\r\n3=three\r\n1=one\r\n2147483647=last\r\n"
        "01=not a number\r\n";
    LoadCommandList(f.app.settings, f.c.MSL, f.sys.dialogs);
    EXPECT_EQ(f.c.MSL.items, (std::vector<std::string>{"one", "three", "last"}));
    EXPECT_EQ(f.File(),
              "[Messages]\r\nNumOfMessages=3\r\n3=last\r\n1=one\r\n01=not a number\r\n"
              "2=three\r\n");
    EXPECT_TRUE(f.sys.dialogs.errors.empty());
}

struct AddCase {
    const char* file;  // section Messages
    const char* text;
    bool added;
};

// The add compares with the entries the file holds, and a number without a key reads as an
// empty entry, however large the count.
TEST(HostileFile, AddWithAHugeEntryCount) {
    const AddCase cases[] = {
        {"NumOfMessages=2000000000\r\n1=Copy\r\n", "copy", false},
        {"NumOfMessages=2000000000\r\n1=Copy\r\n", "", false},  // key 2 is missing: empty
        {"NumOfMessages=1\r\n1=Copy\r\n", "", true},
        {"NumOfMessages=2000000000\r\n1=Copy\r\n", "Paste", true},
        // The count cannot grow past the largest 32-bit number.
        {"NumOfMessages=2147483647\r\n1=Copy\r\n", "Paste", false},
    };
    for (const AddCase& tc : cases) {
        ShellFixture f;
        f.File() = std::string("[Messages]\r\n") + tc.file;
        const std::string before = f.File();
        f.c.MSL.text = tc.text;
        Button5Click(f.app);
        EXPECT_EQ(f.c.MSL.Count(), tc.added ? 1 : 0) << tc.file << " + " << tc.text;
        EXPECT_EQ(f.File() != before, tc.added) << tc.file << " + " << tc.text;
    }
}

}  // namespace
}  // namespace quillo
