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

}  // namespace quillo
