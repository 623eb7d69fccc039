// The "Excluded programs" dialog: what its buttons do, what it offers to add, and its ways in
// from the tray menu (with the one-click item for the program in front) and the main window.
// The window itself only shows the list and hands the user's choices here.
#pragma once

#include <string>
#include <vector>

#include "core/app.h"

namespace quillo {

// The tray menu's items, by position.
inline constexpr int kTrayRestore = 0;
inline constexpr int kTrayExcludeFront = 1;
inline constexpr int kTrayExcludedPrograms = 2;
inline constexpr int kTrayExit = 3;

// The programs that have a visible top-level window, minimised or not, to choose from: one line
// per executable, by file name without regard to case; Quillo, the desktop and the taskbar left
// out.
std::vector<ProgramImage> ExcludeCandidates(App& app);

// Each returns the index of the entry to select afterwards, -1 for none. The list, the file and
// the library change together, or not at all when the file refuses (the error propagates).
// "Add" with the name or path typed in the edit box.
int ExcludedAddClick(App& app, const std::string& typed);
// "Add" with a program chosen among the candidates: its file name, which names it wherever
// it is installed.
int ExcludedChosenAddClick(App& app, const ProgramImage& chosen);
// "Browse...": an executable chosen in the open dialog, by its full path.
int ExcludedBrowseClick(App& app, OpenDialog& dialog);
// "Remove" with the entry at `selected`: the one after it is selected, or the new last one.
int ExcludedRemoveClick(App& app, int selected);

// The captions of the tray menu's two items: the one-click item names the program in front
// ("Exclude acad.exe") and is disabled while there is none or it is excluded already.
void ExcludeMenuItems(App& app);
// Tray "Exclude <program>": adds the program in front.
void ExcludeFrontClick(App& app);
// Tray "Excluded programs..." and the main window's button: the dialog.
void ExcludedProgramsClick(App& app);

}  // namespace quillo
