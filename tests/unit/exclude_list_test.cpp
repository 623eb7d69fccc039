// Section "Exclude" of the settings file as read and written, and how an entry names a program.
#include "storage/exclude_list.h"

#include <gtest/gtest.h>

#include "platform/framework_error.h"
#include "testing/memory_storage.h"

namespace quillo {
namespace {

class ExcludeListTest : public testing::Test {
protected:
    std::string& File() { return store.files["gesture.ini"]; }

    MemoryFileStore store;
    Cp1251CodePage code_page;
    SettingsFile settings{store, code_page, "gesture.ini"};
};

struct ReadCase {
    const char* name;
    const char* file;
    std::vector<std::string> entries;
};

TEST_F(ExcludeListTest, ReadsTheEntriesUpToNumSkippingBlanksAndDuplicates) {
    const ReadCase cases[] = {
        {"no file", nullptr, {}},
        {"no section", "[Main]\r\nNum=0\r\n", {}},
        {"no Num", "[Exclude]\r\n1=acad.exe\r\n", {}},
        {"Num smaller than the entries", "[Exclude]\r\nNum=1\r\n1=acad.exe\r\n2=maps.exe\r\n",
         {"acad.exe"}},
        {"Num larger than the entries", "[Exclude]\r\nNum=5\r\n1=acad.exe\r\n3=maps.exe\r\n",
         {"acad.exe", "maps.exe"}},
        {"blank entries", "[Exclude]\r\nNum=3\r\n1=\r\n2=  \r\n3=maps.exe\r\n", {"maps.exe"}},
        {"duplicates in other case",
         "[Exclude]\r\nNum=4\r\n1=Acad.EXE\r\n2=acad.exe\r\n3=C:\\Tools\\V.exe\r\n"
         "4=c:\\tools\\v.EXE\r\n",
         {"Acad.EXE", "C:\\Tools\\V.exe"}},
        {"Cyrillic names in other case",
         "[Exclude]\r\nNum=2\r\n1=\xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0.exe\r\n"
         "2=\xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0.EXE\r\n",
         {"Программа.exe"}},
        {"a name that ends in a Cyrillic letter, in capitals",
         "[Exclude]\r\nNum=2\r\n1=\xC1\xEB\xEE\xEA\xED\xEE\xF2\r\n"
         "2=\xC1\xCB\xCE\xCA\xCD\xCE\xD2\r\n",
         {"Блокнот"}},
        {"paths with and without backslashes, in number order",
         "[Exclude]\r\nNum=3\r\n3=viewer.exe\r\n1=C:\\Tools\\Viewer\\viewer.exe\r\n"
         "2=\"blender.exe\"\r\n",
         {"C:\\Tools\\Viewer\\viewer.exe", "blender.exe", "viewer.exe"}},
        // (The last odd key is 2^64 + 1: no entry, not a number that wraps round to 1.)
        {"keys that are no numbers",
         "[Exclude]\r\nNum=2\r\nx=a.exe\r\n01=b.exe\r\n+1=d.exe\r\n"
         "18446744073709551617=e.exe\r\n2=c.exe\r\n",
         {"c.exe"}},
    };
    for (const ReadCase& c : cases) {
        store.files.clear();
        if (c.file) File() = c.file;
        EXPECT_EQ(ReadExcludeList(settings), c.entries) << c.name;
    }
}

struct WriteCase {
    const char* name;
    const char* before;  // nullptr: no file
    std::vector<std::string> entries;
    const char* after;   // nullptr: no file
};

TEST_F(ExcludeListTest, WritesTheWholeSectionAndNoEmptyOne) {
    const WriteCase cases[] = {
        {"empty list, no file", nullptr, {}, nullptr},
        {"empty list, no section", "[Main]\r\nNum=0\r\n", {}, "[Main]\r\nNum=0\r\n"},
        {"first entries", "[Main]\r\nNum=0\r\n", {"acad.exe", "C:\\Tools\\Viewer\\viewer.exe"},
         "[Main]\r\nNum=0\r\n[Exclude]\r\nNum=2\r\n1=acad.exe\r\n"
         "2=C:\\Tools\\Viewer\\viewer.exe\r\n"},
        {"entries beyond Num and odd numbers go",
         "[Exclude]\r\nNum=1\r\n1=a.exe\r\n2=b.exe\r\n7=c.exe\r\n01=d.exe\r\n"
         "18446744073709551617=e.exe\r\n",
         {"x.exe", "y.exe"},
         "[Exclude]\r\nNum=2\r\n1=x.exe\r\n2=y.exe\r\n"},
        {"the last entry removed keeps the section", "[Exclude]\r\nNum=1\r\n1=a.exe\r\n", {},
         "[Exclude]\r\nNum=0\r\n"},
    };
    for (const WriteCase& c : cases) {
        store.files.clear();
        if (c.before) File() = c.before;
        WriteExcludeList(settings, c.entries);
        const auto file = store.files.find("gesture.ini");
        if (c.after) {
            ASSERT_NE(file, store.files.end()) << c.name;
            EXPECT_EQ(file->second, c.after) << c.name;
            EXPECT_EQ(ReadExcludeList(settings), c.entries) << c.name;
        } else {
            EXPECT_EQ(file, store.files.end()) << c.name;
        }
    }
}

TEST_F(ExcludeListTest, ARefusedWriteLeavesTheFileAsItWas) {
    File() = "[Exclude]\r\nNum=1\r\n1=a.exe\r\n";
    store.refuse_writes = true;
    EXPECT_THROW(WriteExcludeList(settings, {"a.exe", "b.exe"}), WriteError);
    EXPECT_EQ(File(), "[Exclude]\r\nNum=1\r\n1=a.exe\r\n");

    // A file that cannot be read may hold entries: emptying the list there is refused, never
    // taken as done because the section was not seen.
    store.refuse_writes = false;
    store.unreadable = true;
    for (const std::vector<std::string>& entries :
         {std::vector<std::string>{}, std::vector<std::string>{"b.exe"}}) {
        EXPECT_THROW(WriteExcludeList(settings, entries), ReadError) << entries.size();
    }
    store.unreadable = false;
    EXPECT_EQ(File(), "[Exclude]\r\nNum=1\r\n1=a.exe\r\n");
}

struct MatchCase {
    const char* entry;
    ProgramImage image;
    bool matches;
};

TEST(ExcludeEntry, NamesAProgramByFileNameOrFullPathInAnyCase) {
    const ProgramImage viewer{"C:\\Tools\\Viewer\\viewer.exe", "viewer.exe"};
    const ProgramImage unreadable_path{"", "acad.exe"};  // protected or elevated
    const ProgramImage unknown{"", ""};
    const MatchCase cases[] = {
        {"viewer.exe", viewer, true},
        {"VIEWER.EXE", viewer, true},
        {"c:\\tools\\viewer\\VIEWER.exe", viewer, true},
        {"D:\\Tools\\Viewer\\viewer.exe", viewer, false},
        {"viewer", viewer, false},
        {"Viewer\\viewer.exe", viewer, false},
        {"acad.exe", unreadable_path, true},
        {"C:\\AutoCAD\\acad.exe", unreadable_path, false},
        {"acad.exe", unknown, false},
        {"", viewer, false},
        {"ПРОГРАММА.exe", {"C:\\Программа.exe", ""}, true},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(ExcludeEntryMatches(c.entry, c.image), c.matches)
            << c.entry << " / " << c.image.path << " / " << c.image.name;
    }
}

// Windows compares file names without regard to case, Latin-1 letters with accents included: an
// entry typed in capitals names the program whose file name has the small letters, for every
// capital from À to Þ; × and ÷, ß and ÿ are no such pair.
TEST(ExcludeEntry, EveryLatin1CapitalNamesTheSameFileAsItsSmallLetter) {
    const auto utf8 = [](unsigned code) {  // a code point below 0x800
        return std::string{static_cast<char>(0xC0 | (code >> 6)),
                           static_cast<char>(0x80 | (code & 0x3F))};
    };
    for (unsigned capital = 0xC0; capital <= 0xDF; ++capital) {
        const bool pair = capital != 0xD7 && capital != 0xDF;
        const std::string entry = "N" + utf8(capital) + "RD.EXE";
        const ProgramImage image{"C:\\Apps\\n" + utf8(capital + 0x20) + "rd.exe", ""};
        EXPECT_EQ(ExcludeEntryMatches(entry, image), pair) << std::hex << capital;
        EXPECT_EQ(ExcludeListHolds({image.path.substr(8)}, entry), pair) << std::hex << capital;
        // Each letter is still only itself: the capital before it is another name.
        if (capital > 0xC0) {
            const ProgramImage other{"", "n" + utf8(capital + 0x1F) + "rd.exe"};
            EXPECT_FALSE(ExcludeEntryMatches(entry, other)) << std::hex << capital;
        }
    }
}

// The same for the Cyrillic capitals: Ѐ..Џ pair with ѐ..џ (U+0450..045F) and А..Я with а..я;
// the letter after Я (а itself) and the one before Ѐ (the Greek Ͽ) pair with nothing there.
TEST(ExcludeEntry, EveryCyrillicCapitalNamesTheSameFileAsItsSmallLetter) {
    const auto utf8 = [](unsigned code) {  // a code point below 0x800
        return std::string{static_cast<char>(0xC0 | (code >> 6)),
                           static_cast<char>(0x80 | (code & 0x3F))};
    };
    for (unsigned capital = 0x3FF; capital <= 0x430; ++capital) {
        const bool pair = capital >= 0x400 && capital <= 0x42F;
        const unsigned small = capital < 0x410 ? capital + 0x50 : capital + 0x20;
        const std::string entry = "N" + utf8(capital) + "RD.EXE";
        const ProgramImage image{"C:\\Apps\\n" + utf8(small) + "rd.exe", ""};
        EXPECT_EQ(ExcludeEntryMatches(entry, image), pair) << std::hex << capital;
        EXPECT_EQ(ExcludeListHolds({image.path.substr(8)}, entry), pair) << std::hex << capital;
    }
}

}  // namespace
}  // namespace quillo
