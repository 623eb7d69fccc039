#include "storage/settings_file.h"

#include <gtest/gtest.h>

#include "platform/memory/memory_storage.h"
#include "storage/framework_error.h"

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

}  // namespace
}  // namespace quillo
