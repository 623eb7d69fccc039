// The programs where the gesture button stays the program's own: the list of the session, kept
// in step with section "Exclude" of the file, and what the hook library needs of their windows,
// kept current in the shared block so that its callback decides a press without waiting on any
// other program (docs/architecture.md, "Excluded programs").
#pragma once

#include <string>
#include <vector>

#include "core/app.h"

namespace quillo {

// How often the program looks at the top-level windows while any program is excluded; with none,
// how often it looks whether another window came to the front.
inline constexpr std::uint32_t kExcludedRefreshMs = 250;

// What the library needs from the list and the top-level windows (from the top down): the
// processes of the excluded programs among them, and the windows that can take a press from
// the top down to the lowest excluded one, each with whether its program is excluded.
ExcludedWindows ExcludedWindowsFor(const std::vector<std::string>& entries,
                                   const std::vector<TopWindow>& windows);

// Start-up: reads the list from the file and hands its windows to the library.
void LoadExcludedPrograms(App& app);

// Looks at the top-level windows again: the library's view of the excluded programs' windows,
// and the program in front that the tray names. Run after each change of the list.
void RefreshExcluded(App& app);

// The refresh timer: RefreshExcluded while the list has entries. With none the block stays
// empty and the windows are not listed: only the foreground window is read, and the windows are
// looked at once each time another one comes to the front, for the program the tray names.
void ExcludedRefreshTick(App& app);

// Adds an entry (typed, chosen or browsed; blanks at the ends and quotes dropped). An entry
// that is empty or names the same as one in the list changes nothing; returns its index in the
// list, or -1 for an empty one. The file is written first: when it refuses, the list stays as
// it was and the error propagates, told as every refused write is.
int AddExcludedProgram(App& app, const std::string& entry);

// Removes the entry at `index` (nothing for an index outside the list), file first as above.
void RemoveExcludedProgram(App& app, int index);

// The entry that the tray's one-click item adds for the program in front: its executable's file
// name, which names it wherever it is installed; empty when there is no such program.
std::string FrontProgramEntry(const App& app);

}  // namespace quillo
