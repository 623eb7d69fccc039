// The user's list of named script commands: the combo box MSL and section "Messages" of the
// settings file, entry k (from 1) under the key "k", their number under "NumOfMessages".
#pragma once

#include <string>
#include <string_view>

#include "core/app.h"

namespace quillo {

// Only the letters A to Z turned to lower case; every other character stays as it is.
std::string FoldAsciiCase(std::string_view text);

// "Add": stores MSL's edit text as a new last entry, unless an entry in the file is equal to
// it with A to Z folded. A duplicate is refused silently.
void Button5Click(App& app);

// "Delete": removes the selected entry from the file, moving the later ones down, and then
// from MSL, keeping the edit text. The file changes go out as one replace; when it is refused
// the file and MSL stay as they were, and the error propagates.
void Button6Click(App& app);

}  // namespace quillo
