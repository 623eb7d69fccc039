/*
 * Copies what the storage readers return into the controls and the symbol table. Both loads keep
 * the entries read before an error and show its message last, once everything else is in place.
 */
#include "shell/startup_lists.h"

#include <cstddef>

#include "commands/command_text.h"
#include "storage/number_syntax.h"
#include "storage/startup_loader.h"

namespace quillo {

void LoadCommandList(SettingsFile& settings, ComboBox& msl, Dialogs& dialogs) {
    const CommandListRead read = ReadCommandList(settings);
    for (const std::string& entry : read.entries) msl.Add(entry);
    if (!read.error.empty()) dialogs.ShowError(read.error);
}

void LoadSymbols(SettingsFile& settings, SymbolTable& table, ListBox& list1, ListBox& list2,
                 Dialogs& dialogs) {
    const SymbolRowsRead read = ReadSymbolRows(settings, kMaxSymbols, kMaxDirections);
    const int count = static_cast<int>(read.rows.size());
    // One index serves the table row and the number shown in list1.
    for (int i = 0; i < count; ++i) {
        const SymbolRow& row = read.rows[static_cast<std::size_t>(i)];
        for (std::size_t k = 0; k < row.directions.size(); ++k) {
            table.Directions[i][k] = row.directions[k];
        }
        // Only this many directions of the row are written above.
        table.Lengths[i] = static_cast<std::int32_t>(row.directions.size());
        table.Commands[i] = row.command;
        list1.Add(IntToText(i));
        list2.Add(CommandDisplayText(row.command));
    }
    table.Count = count;
    if (read.error.empty()) return;
    // With three symbols loaded, rows 0 to 2 stay and row 3 is cleared.
    table.ClearRow(count);
    dialogs.ShowError(read.error);
}

}  // namespace quillo
