#include "storage/profile_document.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

TEST(ProfileDocument, ReadingRules) {
    ProfileDocument doc = ProfileDocument::Parse(
        "[Main]\r\n"
        "A0=first\r\n"
        "  spaced  =   value with blanks   \r\n"
        "dq=\"quoted value\"\r\n"
        "sq='single'\r\n"
        "mixed=\"open'\r\n"
        "lone=\"\r\n"
        "pair=\"\"\r\n"
        "eq=a=b\r\n"
        "empty=\r\n"
        "noequals\r\n"
        "dup=one\r\n"
        "dup=two\r\n"
        "[Other]\r\n"
        "A0=other\n");
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"Main", "A0", "first"},
        {"main", "a0", "first"},
        {"MAIN", "spaced", "value with blanks"},
        {"Main", "dq", "quoted value"},
        {"Main", "sq", "single"},
        {"Main", "mixed", "\"open'"},
        {"Main", "lone", "\""},
        {"Main", "pair", ""},  // exactly a pair of quotes reads as empty
        {"Main", "eq", "a=b"},
        {"Main", "empty", ""},
        {"Main", "noequals", std::nullopt},
        {"Main", "dup", "one"},
        {"Main", "missing", std::nullopt},
        {"Other", "A0", "other"},
        {"Nowhere", "A0", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(doc.Find(c.section, c.key), c.value) << c.section << "/" << c.key;
    }
    EXPECT_TRUE(doc.Has("Main", "empty"));
    EXPECT_FALSE(doc.Has("Main", "noequals"));
}

TEST(ProfileDocument, LongValuesAreCutTo2047Characters) {
    std::string value(3000, 'x');
    ProfileDocument doc = ProfileDocument::Parse("[Main]\r\nA0=" + value + "\r\n");
    EXPECT_EQ(doc.Find("Main", "A0"), std::string(2047, 'x'));

    // Characters, not bytes: a Cyrillic text keeps whole letters.
    std::string cyrillic;
    for (int i = 0; i < 2100; ++i) cyrillic += "\xD0\x96";  // Ж
    doc = ProfileDocument::Parse("[Main]\r\nA0=" + cyrillic + "\r\n");
    EXPECT_EQ(doc.Find("Main", "A0")->size(), 2047u * 2);
}

TEST(ProfileDocument, WritingRules) {
    ProfileDocument doc =
        ProfileDocument::Parse("[Main]\r\nNum=1\r\nA0=old\r\n\r\n[Messages]\r\n1=entry\r\n");
    doc.Set("main", "a0", "new");  // replaced in place, keeps the file's spelling
    doc.Set("Main", "x2", "5");    // appended after the section's last key, before the blank
    doc.Set("Fresh", "k", "v");    // a missing section goes to the end
    doc.Remove("Messages", "1");
    doc.Remove("Messages", "absent");
    EXPECT_EQ(doc.Serialize(),
              "[Main]\r\nNum=1\r\nA0=new\r\nx2=5\r\n\r\n[Messages]\r\n[Fresh]\r\nk=v\r\n");
}

// A key written twice in a section (by hand): after its removal it reads as absent, not as the
// second line's value.
TEST(ProfileDocument, RemovingAKeyHeldTwiceLeavesItAbsent) {
    ProfileDocument doc = ProfileDocument::Parse(
        "[Main]\r\nA0=first\r\nNum=1\r\na0=second\r\n[Messages]\r\nA0=other section\r\n");
    EXPECT_TRUE(doc.Remove("Main", "A0"));
    EXPECT_FALSE(doc.Find("Main", "A0").has_value());
    EXPECT_EQ(doc.Serialize(), "[Main]\r\nNum=1\r\n[Messages]\r\nA0=other section\r\n");
}

TEST(ProfileDocument, WritesIntoAnEmptyDocument) {
    ProfileDocument doc = ProfileDocument::Parse("");
    doc.Set("Main", "Num", "0");
    doc.Set("Main", "1", "0 90 ");
    EXPECT_EQ(doc.Serialize(), "[Main]\r\nNum=0\r\n1=0 90 \r\n");
    // The trailing space of a directions entry is trimmed on reading.
    EXPECT_EQ(doc.Find("Main", "1"), "0 90");
}

}  // namespace
}  // namespace quillo
