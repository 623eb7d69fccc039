#include "commands/command_text.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

TEST(CommandText, ExtractField) {
    struct Case {
        const char* text;
        int n;
        const char* field;
    };
    const Case cases[] = {
        {"Name,,script", 1, "Name"},
        {"Name,,script", 2, "script"},
        {"whole text", 1, "whole text"},
        {",,script", 1, ""},
        {"Name,,", 1, "Name"},
        {"Name,,", 2, ""},
        {"a,,b,,c", 2, "b"},
        {"a,,b,,c", 3, "c"},
        {"a,,b,,c", 9, "c"},
        {"a,,,b", 1, "a"},
        {"a,,,b", 2, ",b"},
        {"a,b", 1, "a,b"},
        {"", 1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractField(c.text, c.n), c.field) << c.text << " #" << c.n;
    }
}

TEST(CommandText, DisplayText) {
    EXPECT_EQ(CommandDisplayText("*Copy,,keys ^c"), "*Copy");
    EXPECT_EQ(CommandDisplayText("*"), "*");
    EXPECT_EQ(CommandDisplayText("C:\\a,,b.exe"), "C:\\a,,b.exe");
    EXPECT_EQ(CommandDisplayText("http://example.org"), "http://example.org");
    EXPECT_EQ(CommandDisplayText(""), "");
}

}  // namespace
}  // namespace quillo
