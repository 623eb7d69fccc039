// The comparisons the invariants make between what the program holds and what a fresh load
// of the file gives; the checks themselves are Program's members in invariants.cpp.
#pragma once

#include <string>
#include <vector>

#include "model/symbol_table.h"

namespace quillo::sim {

// How a fresh load of the file (`found`) differs from the table the program holds, or nothing.
// Symbols without directions are never written (a recording ended before its first direction,
// a continued symbol emptied with Backspace and ended with Esc, the command bound to such a
// symbol): trailing ones may be missing, and the others are not compared. They never fire.
// A text reloads as it is held, or as the profile rules read the held text (trimmed, one pair of
// quotes taken off). Either counts: reading is not idempotent, and a text that a start-up read
// from a quoted value (" x" held as  x) reloads as itself, not trimmed once more.
bool ReadsBackAs(const std::string& held, const std::string& found);
std::string SavedDifference(const SymbolTable& held, const SymbolTable& found);

// Command-list entries equal to an earlier one with the letters A to Z folded, as the add
// compares them.
int DuplicateEntries(const std::vector<std::string>& entries);

bool SameTable(const SymbolTable& a, const SymbolTable& b);

}  // namespace quillo::sim
