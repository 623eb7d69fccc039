// The integer syntax of the settings file: optional leading blanks, then an optional sign and
// decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X" (no sign).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillo {

// The value, or nothing when the text is not such a number or does not fit 32 bits.
// Hexadecimal takes up to 32 bits and is read as a two's-complement value ("$FFFFFFFF" is -1).
std::optional<std::int32_t> ParseInteger(std::string_view text);

// The strict conversion: the value, or throws ConversionError naming the text.
std::int32_t StrictToInt(std::string_view text);

// Decimal text of a number, with a leading "-" for negative ones.
std::string IntToText(std::int32_t value);

}  // namespace quillo
