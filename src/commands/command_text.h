// Pure text functions on commands and command-list entries. An entry is a display name, ",,"
// and the script text; a command that begins with "*" is a script command.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillo {

// Field n (from 1) of a text cut at each ",," (a third comma right after a pair belongs to the
// next field). A field number past the last field gives the last field.
std::string ExtractField(std::string_view text, int n);

// Whether a command is a script command, run by the script engine.
inline bool IsScriptCommand(std::string_view command) {
    return !command.empty() && command.front() == '*';
}

// The List2 line of a command: "*" and the display name for a script command, otherwise the
// command itself (empty for none).
std::string CommandDisplayText(std::string_view command);

// What a command launches, in a few words for the trail's label: a script command's first
// statement, a link or mail address as it stands, otherwise the file or program name without
// its folder. Longer than kCommandLabelLength characters, it ends in "…" at that length.
inline constexpr std::size_t kCommandLabelLength = 40;
std::string CommandLabel(std::string_view command);

}  // namespace quillo
