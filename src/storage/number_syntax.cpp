/*
 * Reads setting text as 32-bit integers and writes them back as text. ParseInteger picks a
 * hexadecimal or a decimal path from the leading characters and gives an empty optional for bad or
 * oversized text, which StrictToInt turns into a ConversionError.
 */
#include "storage/number_syntax.h"

#include "platform/framework_error.h"

namespace quillo {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    std::string_view rest = text.substr(pos);
    if (rest.empty()) return std::nullopt;

    std::size_t prefix = 0;
    if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X') {
        prefix = 1;
    } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        prefix = 2;
    }
    if (prefix > 0) {
        std::string_view digits = rest.substr(prefix);
        if (digits.empty()) return std::nullopt;
        std::uint64_t value = 0;
        for (char c : digits) {
            int d = HexDigit(c);
            if (d < 0) return std::nullopt;
            value = value * 16 + static_cast<std::uint64_t>(d);
            // Checked after each digit, so the 64-bit value cannot wrap however long the text is;
            // leading zeros cost nothing.
            if (value > 0xFFFFFFFFu) return std::nullopt;
        }
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    bool negative = false;
    if (rest[0] == '+' || rest[0] == '-') {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    // A sign with no digits after it is no number.
    if (rest.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // 2147483648 has to pass here because "-2147483648" is the lowest 32-bit value. Without
        // the minus, the check after the sign is applied turns it away.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::int32_t StrictToInt(std::string_view text) {
    if (auto value = ParseInteger(text)) return *value;
    throw ConversionError(std::string(text));
}

std::string IntToText(std::int32_t value) {
    return std::to_string(value);
}

}  // namespace quillo
