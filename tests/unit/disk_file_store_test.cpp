#include "native/disk_file_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace quillo {
namespace {

namespace fs = std::filesystem;

class DiskFileStoreTest : public testing::Test {
protected:
    DiskFileStoreTest() {
        dir = fs::temp_directory_path() /
              ("quillo_disk_store_" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "gesture.ini").string();
    }
    ~DiskFileStoreTest() override { fs::remove_all(dir); }

    fs::path dir;
    std::string path;
    DiskFileStore store;
};

// The bytes of a read that found the file; a marker otherwise.
std::string Bytes(const FileRead& read) {
    switch (read.status) {
        case FileRead::Status::Read:
            return read.bytes;
        case FileRead::Status::Missing:
            return "<missing>";
        case FileRead::Status::Unreadable:
            return "<unreadable>";
        case FileRead::Status::Held:
            return "<held>";
    }
    return "";
}

TEST_F(DiskFileStoreTest, ReplaceCreatesAndReplacesTheWholeFileLeavingNothingBeside) {
    EXPECT_EQ(Bytes(store.Read(path)), "<missing>");
    const std::string bytes("[Main]\r\nA0=\xCF\0x\r\n", 15);
    ASSERT_TRUE(store.Replace(path, bytes));
    EXPECT_EQ(Bytes(store.Read(path)), bytes);
    ASSERT_TRUE(store.Replace(path, "x"));
    EXPECT_EQ(Bytes(store.Read(path)), "x");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(DiskFileStoreTest, RefusedReplaceReportsFalseAndLeavesTheFile) {
    ASSERT_TRUE(store.Replace(path, "old"));
    // A folder in the temporary file's place: the temporary file cannot be written.
    fs::create_directory(path + ".tmp");
    EXPECT_FALSE(store.Replace(path, "new"));
    EXPECT_EQ(Bytes(store.Read(path)), "old");
    EXPECT_FALSE(store.Replace((dir / "missing" / "gesture.ini").string(), "new"));
}

// Something in the file's place that cannot be read is not taken for a missing file.
TEST_F(DiskFileStoreTest, AFileThatCannotBeReadIsNotMissing) {
    fs::create_directory(path);
    EXPECT_EQ(Bytes(store.Read(path)), "<unreadable>");
}

// What a replace stopped half-way left: the newer leftover is put back, never over a file.
TEST_F(DiskFileStoreTest, RestoresTheNewerLeftoverOnlyWhereTheFileIsMissing) {
    auto make = [](const std::string& name, const std::string& bytes, int age_s) {
        { std::ofstream(name, std::ios::binary) << bytes; }
        fs::last_write_time(name, fs::file_time_type::clock::now() - std::chrono::seconds(age_s));
    };
    make(path + ".bak", "old", 60);
    make(path + ".tmp", "new", 1);
    ASSERT_TRUE(store.RestoreLeftover(path));
    EXPECT_EQ(Bytes(store.Read(path)), "new");
    EXPECT_TRUE(fs::exists(path + ".bak"));
    EXPECT_FALSE(store.RestoreLeftover(path));  // a file that is there wins
    EXPECT_EQ(Bytes(store.Read(path)), "new");

    fs::remove(path);
    ASSERT_TRUE(store.RestoreLeftover(path));
    EXPECT_EQ(Bytes(store.Read(path)), "old");
    fs::remove(path);
    EXPECT_FALSE(store.RestoreLeftover(path));
    EXPECT_EQ(Bytes(store.Read(path)), "<missing>");
}

}  // namespace
}  // namespace quillo
