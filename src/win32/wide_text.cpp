/*
 * Converts between UTF-8 and UTF-16 and, where nothing may be lost, to an 8-bit code page. Each
 * conversion calls Windows twice, first for the size and then to fill a string of that size. Empty
 * text returns early, because the API fails on a length of zero.
 */
#include "win32/wide_text.h"

#include <windows.h>

namespace quillo::win32 {

std::wstring Widen(std::string_view utf8) {
    if (utf8.empty()) return {};
    // With flags of 0, malformed bytes become U+FFFD instead of failing the call.
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string Narrow(std::wstring_view wide) {
    if (wide.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

bool IsUtf8CodePage(unsigned code_page) {
    return code_page == CP_UTF8 || (code_page == CP_ACP && GetACP() == CP_UTF8);
}

ExactConversion ExactConversionTo(unsigned code_page, unsigned system_code_page) {
    if (code_page == CP_UTF8 || (code_page == CP_ACP && system_code_page == CP_UTF8)) {
        return {CP_UTF8, WC_ERR_INVALID_CHARS, false};
    }
    // Without best fit, a look-alike becomes the default character, which the used-default flag
    // then reports.
    return {code_page, WC_NO_BEST_FIT_CHARS, true};
}

std::optional<std::string> ToCodePageExactly(unsigned code_page, std::wstring_view wide) {
    if (wide.empty()) return std::string();
    const ExactConversion how = ExactConversionTo(code_page, GetACP());
    BOOL lost = FALSE;
    // Must be null for UTF-8: the API rejects a used-default pointer with CP_UTF8.
    BOOL* used_default = how.reports_default ? &lost : nullptr;
    const int size = static_cast<int>(wide.size());
    const int n = WideCharToMultiByte(how.code_page, how.flags, wide.data(), size, nullptr, 0,
                                      nullptr, used_default);
    // A lone surrogate in UTF-8 gives 0 here; a legacy code page gives a size but sets lost.
    if (n <= 0 || lost) return std::nullopt;
    std::string out(static_cast<size_t>(n), '\0');
    if (WideCharToMultiByte(how.code_page, how.flags, wide.data(), size, out.data(), n, nullptr,
                            used_default) != n ||
        lost) {
        return std::nullopt;
    }
    return out;
}

}  // namespace quillo::win32
