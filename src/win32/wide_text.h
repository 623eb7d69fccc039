// UTF-8 inside the program, UTF-16 at the Windows API.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillo::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);
// Whether the code page (CP_ACP for the system's) is UTF-8.
bool IsUtf8CodePage(unsigned code_page);
// The text in an 8-bit code page (CP_ACP for the system's), or nothing when a character would be
// lost on the way: a best-fit look-alike or the default '?' in a legacy code page, a lone
// surrogate in UTF-8.
std::optional<std::string> ToCodePageExactly(unsigned code_page, std::wstring_view wide);

// How a conversion to `code_page` (CP_ACP for the system's, here `system_code_page`) that must
// lose nothing is asked of WideCharToMultiByte. UTF-8 is named by CP_UTF8 itself: the flag that
// refuses malformed text is allowed only with that number (and 54936), not with CP_ACP standing
// for it, and it has no default character to report.
struct ExactConversion {
    unsigned code_page;
    unsigned long flags;
    bool reports_default;  // whether the used-default flag is asked for
};
ExactConversion ExactConversionTo(unsigned code_page, unsigned system_code_page);

}  // namespace quillo::win32
