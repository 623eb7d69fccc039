// Pure text functions on commands and command-list entries. An entry is a display name, ",,"
// and the script text; a command that begins with "*" is a script command.
#pragma once

#include <string>
#include <string_view>

namespace quillo {

// Field n (from 1) of a text cut at each ",," (a third comma right after a pair belongs to the
// next field). A field number past the last field gives the last field.
std::string ExtractField(std::string_view text, int n);

// The List2 line of a command: "*" and the display name for a script command, otherwise the
// command itself (empty for none).
std::string CommandDisplayText(std::string_view command);

}  // namespace quillo
