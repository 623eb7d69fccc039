// The two start-up reads: the entries of the command list, and the rows of the symbol table.
// Both return what the file holds; the shell puts it into the table and the lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/settings_file.h"

namespace quillo {

// The entries of section "Messages" in list order. Numbers missing below "NumOfMessages" are
// closed up in the file, so list positions and keys stay in step; `error` is the text of a
// failed renumbering write (the entries are read all the same), empty otherwise.
struct CommandListRead {
    std::vector<std::string> entries;
    std::string error;
};
CommandListRead ReadCommandList(SettingsFile& settings);

// The numbers k from 1 to n whose key "k" section "Messages" holds, ascending. Taken from the
// keys the section has, so a "NumOfMessages" far beyond them costs nothing.
std::vector<std::int32_t> StoredEntryNumbers(SettingsFile& settings, std::int32_t n);

// One symbol of section "Main": its directions and its command.
struct SymbolRow {
    std::vector<std::int32_t> directions;
    std::string command;
};

// The symbols of section "Main", at most `max_symbols` of them with at most `max_directions`
// directions each (the surplus is ignored). A directions entry that is no list of integers ends
// the read there: `rows` holds the symbols before it and `error` the conversion error's text.
struct SymbolRowsRead {
    std::vector<SymbolRow> rows;
    std::string error;
};
// Whether a directions entry reads as ReadSymbolRows reads it: a start-up that meets one that
// does not ends the table there.
bool DirectionsRead(std::string_view line, std::int32_t max_directions);

SymbolRowsRead ReadSymbolRows(SettingsFile& settings, std::int32_t max_symbols,
                              std::int32_t max_directions);

}  // namespace quillo
