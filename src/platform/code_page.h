// The system's 8-bit ("ANSI") code page, in which the settings file is kept. Windows can be set
// to keep its 8-bit text in UTF-8; files written before that are in the code page the user's
// language had until then, the legacy one.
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
    // Whether `bytes` are text of this code page: only UTF-8 refuses some (malformed sequences).
    virtual bool Holds(std::string_view bytes) const {
        static_cast<void>(bytes);
        return true;
    }
    // Where the system code page is UTF-8, the legacy one; nothing elsewhere.
    virtual const CodePage* Legacy() const { return nullptr; }
};

}  // namespace quillo
