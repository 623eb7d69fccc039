// The two start-up loads: the command list into MSL, and the symbols into the table and the two
// symbol lists.
#pragma once

#include "model/symbol_table.h"
#include "platform/controls.h"
#include "platform/system.h"
#include "storage/settings_file.h"

namespace quillo {

// Appends the entries of section "Messages" to `msl` (closing up missing numbers in the file);
// a failed renumbering write shows in the error box.
void LoadCommandList(SettingsFile& settings, ComboBox& msl, Dialogs& dialogs);

// Fills the table from section "Main" and appends one line per symbol to both lists (its number
// to `list1`, its command's display text to `list2`). Surplus symbols and directions past the
// table's size are ignored. A directions entry that is no list of integers shows the conversion
// error and ends the load there, with the symbols before it loaded.
void LoadSymbols(SettingsFile& settings, SymbolTable& table, ListBox& list1, ListBox& list2,
                 Dialogs& dialogs);

}  // namespace quillo
