// The texts the program shows, in English and Russian. Every text is UTF-8; the language
// index is that of the "Lang" list: 1 picks Russian, any other value English.
#pragma once

namespace quillo {

enum class TextId {
    StartCaption,      // Button1 while no recognition runs
    WaitingCaption,    // Button1 while a recognition waits for a gesture
    RecordCaption,     // Button2 while no recording runs
    RecordingCaption,  // Button2 while a recording runs
    DeleteCaption,     // title of the delete confirmation
    DeleteQuestion,    // question of the delete confirmation
    ScriptError,       // the script engine rejected a command
    // after a quoted statement of a script command: it cannot be handed to the script engine
    ScriptNotInCodePage,
    // The "Excluded programs" dialog and its ways in.
    ExcludedCaption,      // the dialog's title
    ExcludedMenuItem,     // the tray menu's item and the main window's button that open it
    ExcludeFront,         // the tray menu's one-click item, before the program's name
    ExcludeNoFront,       // the same while no program has been in front
    ExcludedListLabel,    // above the entries
    ExcludedRemove,       // removes the selected entry
    ExcludedWindowsLabel, // above the programs with a visible window
    ExcludedAdd,          // adds the chosen program, or the typed name
    ExcludedNameLabel,    // before the edit box for a name or a path
    ExcludedBrowse,       // chooses an executable file
    ExcludedClose,
    ExcludedFilter,       // the file types of the browse dialog, "name|patterns|..."
};

const char* Text(TextId id, int language_index);

}  // namespace quillo
