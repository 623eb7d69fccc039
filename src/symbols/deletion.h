// Deleting the symbol selected in List1: every later symbol moves down one row in the table,
// in the settings file and in both symbol lists.
#pragma once

#include "core/app.h"

namespace quillo {

// Asks for confirmation, then deletes the selected symbol. The file changes go out in one
// replace before anything else changes: a refused write (WriteError, thrown on) leaves the
// table, the lists and the file as they were.
void Button3Click(App& app);
// The Delete key (46) in List1 deletes as Button3 does; other keys do nothing.
void List1KeyUp(App& app, int key);

}  // namespace quillo
