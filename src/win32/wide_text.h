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

}  // namespace quillo::win32
