#include "commands/command_text.h"

namespace quillo {

std::string ExtractField(std::string_view text, int n) {
    constexpr auto npos = std::string_view::npos;
    std::size_t start = 0;
    for (int field = 1; field < n; ++field) {
        std::size_t sep = text.find(",,", start);
        if (sep == npos) break;  // past the last field: stay on the last one
        start = sep + 2;
    }
    std::size_t end = text.find(",,", start);
    return std::string(text.substr(start, end == npos ? npos : end - start));
}

std::string CommandDisplayText(std::string_view command) {
    if (!command.empty() && command.front() == '*') return ExtractField(command, 1);
    return std::string(command);
}

namespace {

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
        if (c != prefix[i]) return false;
    }
    return true;
}

// The first statement of a script command; its display name when it has none.
std::string_view FirstStatement(std::string_view command) {
    std::size_t start = command.find(",,");
    while (start != std::string_view::npos) {
        start += 2;
        // A third comma right after a pair belongs to the next field.
        const std::size_t end = command.find(",,", start);
        const std::string_view field = TrimBlanks(
            command.substr(start, end == std::string_view::npos ? end : end - start));
        if (!field.empty()) return field;
        start = end;
    }
    return TrimBlanks(command.substr(1, command.find(",,") - 1));
}

// The last part of a path, without the separators after it.
std::string_view FileName(std::string_view path) {
    const std::size_t end = path.find_last_not_of("\\/");
    if (end == std::string_view::npos) return path;
    path = path.substr(0, end + 1);
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string CommandLabel(std::string_view command) {
    std::string_view what = TrimBlanks(command);
    if (what.empty()) return {};
    if (what.front() == '*') {
        what = FirstStatement(what);
    } else if (what.find("://") == std::string_view::npos && !StartsWithNoCase(what, "mailto:")) {
        what = FileName(what);
    }
    // Cut at a whole UTF-8 character: count the bytes that begin one.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < what.size(); ++i) {
        if ((static_cast<unsigned char>(what[i]) & 0xC0) == 0x80) continue;
        if (++characters == kCommandLabelLength) {
            std::size_t next = i + 1;
            while (next < what.size() && (static_cast<unsigned char>(what[next]) & 0xC0) == 0x80) {
                ++next;
            }
            if (next < what.size()) return std::string(what.substr(0, i)) + "\xE2\x80\xA6";  // "…"
        }
    }
    return std::string(what);
}

}  // namespace quillo
