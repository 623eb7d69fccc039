// The two start-up loads: the command list into MSL, and the symbols into the table and the
// two symbol lists.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/controls.h"
#include "platform/system.h"
#include "storage/settings_file.h"
#include "symbols/symbol_table.h"

namespace quillo {

// Appends the entries of section "Messages" to `msl`. Numbers missing below
// "NumOfMessages" are closed up in the file, so list positions and keys stay in step.
void LoadCommandList(SettingsFile& settings, ComboBox& msl, Dialogs& dialogs);

// The numbers k from 1 to n whose key "k" section "Messages" holds, ascending. Taken from the
// keys the section has, so a "NumOfMessages" far beyond them costs nothing.
std::vector<std::int32_t> StoredEntryNumbers(SettingsFile& settings, std::int32_t n);

// Fills the table from section "Main" and appends one line per symbol to both lists (its number
// to `list1`, its command's display text to `list2`). Surplus symbols and directions past the
// table's size are ignored. A directions entry that is no list of integers shows the conversion
// error and ends the load there, with the symbols before it loaded.
void LoadSymbols(SettingsFile& settings, SymbolTable& table, ListBox& list1, ListBox& list2,
                 Dialogs& dialogs);

// The directions entry of a symbol: each direction followed by one space.
std::string DirectionsText(const SymbolTable& table, int symbol);

}  // namespace quillo
