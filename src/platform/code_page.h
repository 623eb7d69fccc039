// The system's 8-bit ("ANSI") code page, in which the settings file is kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillo {

class CodePage {
public:
    virtual ~CodePage() = default;
    virtual std::string ToUtf8(std::string_view ansi) const = 0;
    // Nothing when some character has no place in the code page.
    virtual std::optional<std::string> FromUtf8(std::string_view utf8) const = 0;
};

}  // namespace quillo
