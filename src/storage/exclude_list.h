// Section "Exclude" of the settings file: the programs in whose windows the gesture button stays
// the program's own, and how an entry names a program. An entry without a backslash names the
// executable's file name ("acad.exe"), one with a backslash its full path; both compare without
// regard to case, as Windows compares file names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "storage/settings_file.h"

namespace quillo {

// The entries as the file holds them, in the order of their numbers: "1" to "Num" only, blank
// entries and later duplicates (in any case) passed over. A file without the section reads as
// an empty list.
std::vector<std::string> ReadExcludeList(SettingsFile& settings);

// Writes the list as the whole section in one replace: "Num" and "1" to "Num", every other
// numbered key of the section removed. An empty list adds no section to a file that has none.
// Throws WriteError (or ReadError) when refused; the file then keeps its old content.
void WriteExcludeList(SettingsFile& settings, const std::vector<std::string>& entries);

// What a typed or chosen entry is stored as: without blanks at either end, or in quotes.
std::string ExcludeEntryText(std::string_view text);

// Whether two file names or paths name the same file for Windows: equal once letters are folded
// to one case (ASCII, Latin-1 and Cyrillic letters; other characters must be equal).
bool SameFileName(std::string_view a, std::string_view b);

// The file-name part of a path: what follows its last backslash or slash.
std::string_view FileNamePart(std::string_view path);

// A running program as the system lets it be seen: the full path of its executable when it can
// be read, and the executable's file name (of that path, or as the process list gives it; empty
// when neither can be read).
struct ProgramImage {
    std::string path;
    std::string name;
};

// Whether the entry names the program: a file name matches the image's file name, a path its
// full path. A program whose path cannot be read matches file-name entries only.
bool ExcludeEntryMatches(std::string_view entry, const ProgramImage& image);
bool ExcludedProgram(const std::vector<std::string>& entries, const ProgramImage& image);

// Whether the list holds an entry that names the same as `entry`.
bool ExcludeListHolds(const std::vector<std::string>& entries, std::string_view entry);

}  // namespace quillo
