/*
 * Checks how a command string is taken apart at double commas and shortened for display.
 * ExtractField returns one numbered piece, CommandDisplayText gives the text for a list line, and
 * CommandLabel gives a short caption. The cases are input and result pairs, and a failed table
 * case prints its input.
 */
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
    // Fields count from 1, and a number past the end gives the last field, so 9 on "a,,b,,c"
    // yields "c". The leftmost comma pair separates: "a,,,b" is "a" and ",b".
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
    // A text without a leading star is not a script, so its double comma is part of the path and
    // stays.
    EXPECT_EQ(CommandDisplayText("C:\\a,,b.exe"), "C:\\a,,b.exe");
    EXPECT_EQ(CommandDisplayText("http://example.org"), "http://example.org");
    EXPECT_EQ(CommandDisplayText(""), "");
}

TEST(CommandText, Label) {
    const std::string long_name = "C:\\Tools\\" + std::string(45, 'x') + ".exe";
    // 39 Cyrillic letters and two more: cut at a whole character, never inside one. Exactly 40
    // fit and show whole.
    std::string cyrillic;
    for (int i = 0; i < 41; ++i) cyrillic += "\xD0\x96";  // "Ж"
    // Each letter takes two bytes in UTF-8, so byte counts here are twice the letter counts.
    const std::string cyrillic40 = cyrillic.substr(0, 40 * 2);
    // Paths show their last part and links show whole. A script shows its first statement that is
    // not blank, trimmed, or its name if there is none. Labels over 40 characters keep 39 and gain
    // an ellipsis: the 49 characters of the long file name become 39 times x plus the ellipsis.
    const struct {
        std::string command;
        std::string label;
    } cases[] = {
        {"C:\\Program Files\\Tool\\tool.exe", "tool.exe"},
        {"D:/Docs/report.pdf", "report.pdf"},
        {"C:\\Users\\me\\Music\\", "Music"},
        {"notepad", "notepad"},
        {"https://example.org/a/b", "https://example.org/a/b"},
        {"mailto:me@example.org?subject=Hi", "mailto:me@example.org?subject=Hi"},
        {"MailTo:me@example.org?subject=Q1/Q2", "MailTo:me@example.org?subject=Q1/Q2"},
        {"*Copy,,keys ^c,,wait 100", "keys ^c"},
        {"*Skip,,,,  run notepad.exe  ,,wait 1", "run notepad.exe"},
        {"*A,,text x,,,y", "text x"},
        {"*Nothing,,", "Nothing"},
        {"", ""},
        {long_name, std::string(39, 'x') + "\xE2\x80\xA6"},
        {std::string(40, 'y'), std::string(40, 'y')},
        {cyrillic, cyrillic.substr(0, 39 * 2) + "\xE2\x80\xA6"},
        {cyrillic40, cyrillic40},
    };
    for (const auto& c : cases) EXPECT_EQ(CommandLabel(c.command), c.label) << c.command;
}

}  // namespace
}  // namespace quillo
