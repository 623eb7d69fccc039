/*
 * Checks the parsing of integers from text in two forms: ParseInteger answers a bad text with an
 * empty optional, while StrictToInt throws a ConversionError that quotes the text.
 */
#include "storage/number_syntax.h"

#include <gtest/gtest.h>

#include "platform/framework_error.h"

namespace quillo {
namespace {

TEST(NumberSyntax, AcceptedAndRejectedForms) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // Leading blanks are skipped but a trailing one rejects the text, and a sign is refused before
    // 0x. Decimals must fit the signed 32-bit range, while hexadecimal may fill all 32 bits, so
    // $FFFFFFFF reads as -1.
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"+7", 7},
        {"-15", -15},
        {"  12", 12},
        {"007", 7},
        {"0x20", 32},
        {"0X1f", 31},
        {"x10", 16},
        {"X10", 16},
        {"$ff", 255},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"$100000000", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"abc", std::nullopt},
        {"12 ", std::nullopt},
        {"1 2", std::nullopt},
        {"-0x10", std::nullopt},
        {"0x", std::nullopt},
        {"$", std::nullopt},
        {"1.5", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseInteger(c.text), c.value) << "'" << c.text << "'";
    }
}

TEST(NumberSyntax, StrictConversionNamesTheText) {
    EXPECT_EQ(StrictToInt("-30"), -30);
    try {
        StrictToInt("9x");
        // Reached only when nothing was thrown; without it a missing error would pass unnoticed.
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'9x' is not a valid integer value.");
    }
    EXPECT_THROW(StrictToInt(""), ConversionError);
}

}  // namespace
}  // namespace quillo
