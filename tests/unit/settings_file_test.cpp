#include "storage/settings_file.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework_error.h"
#include "testing/memory_storage.h"

namespace quillo {
namespace {

class SettingsFileTest : public testing::Test {
protected:
    std::string& File() { return store.files["gesture.ini"]; }

    MemoryFileStore store;
    Cp1251CodePage code_page;
    SettingsFile settings{store, code_page, "gesture.ini"};
};

TEST_F(SettingsFileTest, MissingFileReadsDefaultsAndFirstWriteCreatesIt) {
    EXPECT_EQ(settings.ReadText("Main", "Language", "English"), "English");
    EXPECT_EQ(settings.ReadNumber("Main", "Num", 0), 0);
    EXPECT_FALSE(settings.ReadFlag("Main", "UM", false));
    EXPECT_FALSE(settings.KeyExists("Main", "Num"));
    settings.WriteNumber("Main", "Num", -3);
    settings.WriteFlag("Main", "UM", true);
    settings.WriteText("Main", "AR", "yes");
    EXPECT_EQ(File(), "[Main]\r\nNum=-3\r\nUM=1\r\nAR=yes\r\n");
}

TEST_F(SettingsFileTest, TypedReadsFallBackToTheDefaultOnMalformedValues) {
    File() = "[Main]\r\nNum=abc\r\nx2=0x20\r\nUM=2\r\nFade=0\r\nMB=\r\n";
    EXPECT_EQ(settings.ReadNumber("Main", "Num", 0), 0);
    EXPECT_EQ(settings.ReadNumber("Main", "x2", 0), 32);
    EXPECT_TRUE(settings.ReadFlag("Main", "UM", false));
    EXPECT_FALSE(settings.ReadFlag("Main", "Fade", true));
    EXPECT_EQ(settings.ReadNumber("Main", "MB", 7), 7);
    EXPECT_TRUE(settings.KeyExists("main", "mb"));
}

TEST_F(SettingsFileTest, RefusedWriteThrowsAndKeepsTheOldContent) {
    File() = "[Main]\r\nA0=old\r\n";
    store.refuse_writes = true;
    try {
        settings.WriteText("Main", "A0", "new");
        FAIL() << "no error";
    } catch (const WriteError& e) {
        EXPECT_STREQ(e.what(), "Unable to write to .\\gesture.ini.");
    }
    EXPECT_EQ(File(), "[Main]\r\nA0=old\r\n");
    settings.RemoveKey("Main", "A0");  // a refused removal reports nothing
    EXPECT_EQ(File(), "[Main]\r\nA0=old\r\n");
}

TEST_F(SettingsFileTest, KeepsTheFileInTheCodePageWhileItCan) {
    settings.WriteText("Main", "A0", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");  // Привет
    EXPECT_EQ(File(), "[Main]\r\nA0=\xCF\xF0\xE8\xE2\xE5\xF2\r\n");
    EXPECT_EQ(settings.ReadText("Main", "A0", ""),
              "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
}

TEST_F(SettingsFileTest, SwitchesToUtf8WhenTheCodePageCannotHoldAValue) {
    File() = "[Main]\r\nA1=\xCF\xF0\xE8\r\n";                         // При, in the code page
    const std::string japanese = "C:\\\xE6\x97\xA5\xE6\x9C\xAC.txt";  // 日本
    settings.WriteText("Main", "A0", japanese);
    EXPECT_EQ(File().substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(settings.ReadText("Main", "A0", ""), japanese);
    EXPECT_EQ(settings.ReadText("Main", "A1", ""), "\xD0\x9F\xD1\x80\xD0\xB8");
    // Once UTF-8, it stays UTF-8: nothing would gain by going back.
    settings.RemoveKey("Main", "A0");
    EXPECT_EQ(File().substr(0, 3), "\xEF\xBB\xBF");
}

// On a system that keeps its 8-bit text in UTF-8, a file written before the switch (Russian in
// Windows-1251) reads in that code page and is written back in it, never with U+FFFD in place of
// its letters; a file that is UTF-8 stays UTF-8.
TEST(SettingsFileOnAUtf8System, KeepsEachFileInTheEncodingItWasWrittenIn) {
    const std::string privet = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
    MemoryFileStore store;
    Utf8CodePage code_page;
    SettingsFile settings{store, code_page, "gesture.ini"};
    std::string& file = store.files["gesture.ini"];

    file = "[Main]\r\nA0=\xCF\xF0\xE8\xE2\xE5\xF2\r\n";  // in Windows-1251
    EXPECT_EQ(settings.ReadText("Main", "A0", ""), privet);
    settings.WriteText("Main", "Num", "1");
    EXPECT_EQ(file, "[Main]\r\nA0=\xCF\xF0\xE8\xE2\xE5\xF2\r\nNum=1\r\n");
    // A character the legacy code page cannot hold: the file turns to marked UTF-8, whole.
    settings.WriteText("Main", "A1", "\xE6\x97\xA5");  // 日
    EXPECT_EQ(file, "\xEF\xBB\xBF[Main]\r\nA0=" + privet + "\r\nNum=1\r\nA1=\xE6\x97\xA5\r\n");

    file = "[Main]\r\nA0=" + privet + "\r\n";  // UTF-8, as the system writes it now
    EXPECT_EQ(settings.ReadText("Main", "A0", ""), privet);
    settings.WriteText("Main", "Num", "1");
    EXPECT_EQ(file, "[Main]\r\nA0=" + privet + "\r\nNum=1\r\n");
}

TEST_F(SettingsFileTest, BatchWritesOnceAndReadsItsOwnPendingWrites) {
    File() = "[Main]\r\n1=0 \r\n2=90 \r\nNum=2\r\n";
    {
        SettingsFile::Batch batch(settings);
        settings.WriteText("Main", "1", settings.ReadText("Main", "2", ""));
        settings.RemoveKey("Main", "2");
        settings.WriteNumber("Main", "Num", 1);
        EXPECT_EQ(settings.ReadNumber("Main", "Num", 0), 1);
        EXPECT_EQ(store.replaces, 0);
        batch.Commit();
    }
    EXPECT_EQ(store.replaces, 1);
    EXPECT_EQ(File(), "[Main]\r\n1=90\r\nNum=1\r\n");
}

TEST_F(SettingsFileTest, RefusedOrAbandonedBatchChangesNothing) {
    const std::string before = "[Main]\r\n1=0 \r\nNum=1\r\n";
    File() = before;
    {
        SettingsFile::Batch batch(settings);
        settings.RemoveKey("Main", "1");
        // Destroyed without Commit, as when an error ends the operation.
    }
    EXPECT_EQ(File(), before);
    EXPECT_EQ(settings.ReadText("Main", "1", "none"), "0");

    store.refuse_writes = true;
    SettingsFile::Batch batch(settings);
    settings.WriteNumber("Main", "Num", 0);
    EXPECT_THROW(batch.Commit(), WriteError);
    EXPECT_EQ(File(), before);
}

TEST_F(SettingsFileTest, ReadOnlyBatchWritesNothing) {
    File() = "[Main]\r\nNum=1\r\n";
    SettingsFile::Batch batch(settings);
    EXPECT_EQ(settings.ReadNumber("Main", "Num", 0), 1);
    batch.Commit();
    EXPECT_EQ(store.replaces, 0);
}

// A write that would leave the text as it is does not touch the file, so it cannot fail on a
// read-only file: re-checking a box, a start-up write-back, a key spelt otherwise in the file.
TEST_F(SettingsFileTest, AWriteThatChangesNothingWritesNothing) {
    const std::string before = "[Main]\r\nUM=1\r\nmb=2\r\nAR=yes\r\n";
    File() = before;
    store.refuse_writes = true;

    settings.WriteFlag("Main", "UM", true);
    settings.WriteNumber("main", "MB", 2);
    settings.RemoveKey("Main", "absent");
    {
        SettingsFile::Batch batch(settings);
        settings.WriteText("Main", "AR", "yes");
        settings.WriteFlag("Main", "UM", true);
        batch.Commit();
    }
    {
        // Edits that undo each other, as a deletion that moves a key away and back does.
        SettingsFile::Batch batch(settings);
        settings.RemoveKey("Main", "AR");
        settings.WriteText("Main", "AR", "yes");
        batch.Commit();
    }
    EXPECT_EQ(store.attempts, 0);
    EXPECT_EQ(File(), before);
    // A value that differs still reaches the file, or is refused.
    EXPECT_THROW(settings.WriteFlag("Main", "UM", false), WriteError);
    store.refuse_writes = false;
    settings.WriteFlag("Main", "UM", false);
    EXPECT_EQ(File(), "[Main]\r\nUM=0\r\nmb=2\r\nAR=yes\r\n");
}

// A file that is there but cannot be read reads as the defaults and is never replaced: the
// first refused write tells the user, the later ones end quietly, and once the file can be
// read again writes reach it.
TEST_F(SettingsFileTest, AFileThatCannotBeReadIsNeverReplaced) {
    const std::string before = "[Main]\r\nNum=1\r\n1=0 \r\nLanguage=Russian\r\n";
    File() = before;
    store.unreadable = true;

    EXPECT_EQ(settings.ReadText("Main", "Language", "English"), "English");
    auto refusal = [&](auto write) -> std::string {
        try {
            write();
        } catch (const ReadError& e) {
            return std::string(e.Quiet() ? "quiet: " : "shown: ") + e.what();
        }
        return "written";
    };
    EXPECT_EQ(refusal([&] { settings.WriteText("Main", "Language", "English"); }),
              "shown: Unable to read .\\gesture.ini.");
    EXPECT_EQ(refusal([&] {
                  SettingsFile::Batch batch(settings);
                  settings.WriteNumber("Main", "Num", 0);
                  batch.Commit();
              }),
              "quiet: Unable to read .\\gesture.ini.");
    settings.RemoveKey("Main", "1");  // a removal that cannot be made reports nothing
    EXPECT_EQ(store.attempts, 0);
    EXPECT_EQ(File(), before);

    store.unreadable = false;
    EXPECT_EQ(refusal([&] { settings.WriteText("Main", "Language", "English"); }), "written");
    EXPECT_EQ(File(), "[Main]\r\nNum=1\r\n1=0 \r\nLanguage=English\r\n");
    // A new time of trouble is told again.
    store.unreadable = true;
    EXPECT_EQ(refusal([&] { settings.WriteFlag("Main", "UM", true); }),
              "shown: Unable to read .\\gesture.ini.");
}

// A snapshot shares one read of the file, but a write made while it is open (from an error
// box's loop, say) reaches the file at once, and the snapshot's later reads see it.
// Later in a session, a file that a scanner holds for a moment is waited for, and the write
// reaches it; one held longer than the wait is refused like one that cannot be read.
TEST_F(SettingsFileTest, AWriteWaitsForAFileHeldForAMoment) {
    MemoryClock clock;
    File() = "[Main]\r\nNum=1\r\n";
    settings.BeginSession(clock);
    store.clock = &clock;

    store.held_until = clock.now + 300;
    settings.WriteText("Main", "Language", "Russian");
    EXPECT_EQ(File(), "[Main]\r\nNum=1\r\nLanguage=Russian\r\n");
    EXPECT_GE(clock.now, store.held_until);
    EXPECT_LT(clock.now, store.held_until + 500);  // no longer than it takes

    store.held_until = clock.now + 60000;
    EXPECT_THROW(settings.WriteText("Main", "Language", "English"), ReadError);
    EXPECT_EQ(File(), "[Main]\r\nNum=1\r\nLanguage=Russian\r\n");
}

// A settings file whose store another program can hold, on a clock of its own.
struct HeldFile {
    explicit HeldFile(std::string text) {
        store.files["gesture.ini"] = std::move(text);
        store.clock = &clock;
    }
    MemoryClock clock;
    MemoryFileStore store;
    Cp1251CodePage code_page;
    SettingsFile settings{store, code_page, "gesture.ini"};
};

// A hold shorter than the program's patience (2 s at the start of a session, 1 s later) is
// waited out, in pauses that never grow past 400 ms, so the file is read at most one pause after
// it is free; a longer one is given up within the patience and one last pause.
TEST(SettingsFileHolds, WaitedOutInPausesOfAtMost400Ms) {
    struct Case {
        const char* name;
        bool at_start;
        std::uint32_t held_ms;
        bool read;
    };
    const Case cases[] = {
        {"start, 1.8 s", true, 1800, true},     {"start, 2.5 s", true, 2500, false},
        {"session, 0.3 s", false, 300, true},   {"session, 0.9 s", false, 900, true},
        {"session, 1.5 s", false, 1500, false},
    };
    for (const Case& k : cases) {
        HeldFile f("[Main]\r\nNum=1\r\n");
        MemoryClock& clock = f.clock;
        MemoryFileStore& store = f.store;
        SettingsFile& settings = f.settings;
        clock.now = 5000;
        if (!k.at_start) settings.BeginSession(clock);
        const std::uint32_t from = clock.now;
        store.held_until = from + k.held_ms;
        bool read = true;
        if (k.at_start) {
            settings.BeginSession(clock);
            read = !settings.ReadOnlySession();
        } else {
            try {
                settings.WriteText("Main", "Language", "Russian");
            } catch (const ReadError&) {
                read = false;
            }
        }
        EXPECT_EQ(read, k.read) << k.name;
        if (k.read) {
            EXPECT_GE(clock.now, store.held_until) << k.name;
            EXPECT_LE(clock.now - store.held_until, 400u) << k.name;
        } else {
            EXPECT_LE(clock.now - from, (k.at_start ? 2000u : 1000u) + 400u) << k.name;
            EXPECT_EQ(store.files["gesture.ini"], "[Main]\r\nNum=1\r\n") << k.name;
        }
    }
}

// A handler that reads many times while the file stays held (start-up reads every setting)
// waits once, not once a read; a read a while later waits again.
TEST(SettingsFileHolds, ManyReadsOfAFileHeldForLongWaitOnce) {
    HeldFile f("[Main]\r\nLanguage=Russian\r\n");
    MemoryClock& clock = f.clock;
    MemoryFileStore& store = f.store;
    SettingsFile& settings = f.settings;
    settings.BeginSession(clock);
    store.held_until = clock.now + 60000;
    const std::uint32_t from = clock.now;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(settings.ReadText("Main", "Language", "?"), "?");
    EXPECT_LE(clock.now - from, 1000u + 400u);
    EXPECT_GE(clock.now - from, 1000u);

    clock.now += 1000;
    const std::uint32_t later = clock.now;
    EXPECT_EQ(settings.ReadText("Main", "Language", "?"), "?");
    EXPECT_GE(clock.now - later, 1000u);
    // Free again: read at once.
    store.held_until = 0;
    EXPECT_EQ(settings.ReadText("Main", "Language", "?"), "Russian");
}

TEST_F(SettingsFileTest, WritesMadeDuringASnapshotReachTheFile) {
    File() = "[Main]\r\nNum=1\r\n";
    SettingsFile::Snapshot snapshot(settings);
    EXPECT_EQ(settings.ReadNumber("Main", "Num", 0), 1);
    settings.WriteText("Main", "Language", "Russian");
    EXPECT_EQ(File(), "[Main]\r\nNum=1\r\nLanguage=Russian\r\n");
    EXPECT_EQ(settings.ReadText("Main", "Language", ""), "Russian");
}

// A replace that the system stopped half-way leaves the file missing and its text beside it:
// the start finds that text, never the defaults, and a file that is there always wins.
TEST(SettingsFileLeftovers, TheNextReadFindsTheTextAFailedReplaceLeftBeside) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;
        const char* language;           // what the start reads
        std::vector<std::string> left;  // the files beside it afterwards
    };
    const std::string tmp = "[Main]\r\nLanguage=Russian\r\n";
    const std::string bak = "[Main]\r\nLanguage=German\r\n";
    const std::string ini = "[Main]\r\nLanguage=French\r\n";
    const Case cases[] = {
        {"temporary file only", {{"gesture.ini.tmp", tmp}}, "Russian", {"gesture.ini"}},
        {"backup only", {{"gesture.ini.bak", bak}}, "German", {"gesture.ini"}},
        {"both: the newer temporary file",
         {{"gesture.ini.tmp", tmp}, {"gesture.ini.bak", bak}},
         "Russian",
         {"gesture.ini", "gesture.ini.bak"}},
        {"a whole file beside a stale temporary file",
         {{"gesture.ini", ini}, {"gesture.ini.tmp", tmp}},
         "French",
         {"gesture.ini", "gesture.ini.tmp"}},
        {"nothing", {}, "English", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileStore store;
        store.files = c.files;
        Cp1251CodePage code_page;
        SettingsFile settings{store, code_page, "gesture.ini"};
        MemoryClock clock;
        settings.BeginSession(clock);
        EXPECT_FALSE(settings.ReadOnlySession());
        EXPECT_EQ(settings.ReadText("Main", "Language", "English"), c.language);
        std::vector<std::string> left;
        for (const auto& [name, bytes] : store.files) left.push_back(name);
        EXPECT_EQ(left, c.left);
    }
}

// A write in the session of a replace that stopped half-way builds on the text waiting beside
// the missing file, instead of writing a file of one key and losing the rest; also when another
// program holds the file at the write's first look (a scanner), and it is found missing only
// once the write has waited.
TEST_F(SettingsFileTest, AWriteAfterAReplaceStoppedHalfWayKeepsEverything) {
    MemoryClock clock;
    settings.BeginSession(clock);
    for (int held_reads : {0, 1, 3}) {
        SCOPED_TRACE(held_reads);
        store.files.clear();
        File() = "[Main]\r\nNum=1\r\n1=0 90 \r\n";
        store.attempts = 0;
        store.halfway_attempt = 1;
        EXPECT_THROW(settings.WriteText("Main", "A0", "C:\\x.exe"), WriteError);
        EXPECT_EQ(store.files.count("gesture.ini"), 0u);
        store.held_reads = held_reads;
        settings.WriteText("Main", "Language", "Russian");
        EXPECT_EQ(File(),
                  "[Main]\r\nNum=1\r\n1=0 90 \r\nA0=C:\\x.exe\r\nLanguage=Russian\r\n");
        EXPECT_EQ(store.files.size(), 1u);  // nothing left beside it
    }
}

}  // namespace
}  // namespace quillo
