// Start-up and shutdown of the main window, and the autostart box.
#pragma once

#include "core/app.h"

namespace quillo {

// The creation handler of the main window: brings every subsystem up in one fixed order, for
// the click handlers that the settings reads set off write settings back and rely on what the
// earlier steps set up. The Win32 layer has already registered "TaskbarCreated", replaced the
// two lists' window procedures, created the hidden inline editor inside List2, made List2 a
// drop target and trimmed the system menu, and has wired the controls' handlers.
//
// A step that fails (a refused settings write, a scale that is no whole number, a refused
// autostart write, a settings file that is there but cannot be read) shows its error box and
// start-up goes on with the next step, so the tray icon and the hooks are always there.
void FormCreate(App& app);

// The close handler, for every request to close the main window: removes the hooks, stops every loop, saves "Language" and "Scale", removes
// the tray icon and ends the process. A scale box that does not hold a whole number keeps the
// stored "Scale". A request that arrives while a close is under way does nothing.
void FormCloseQuery(App& app);

// The end of the user's session (log-off, shutdown): closes as FormCloseQuery does, but never
// waits on a box, since nobody is left to answer it: a save the system refuses is dropped, and a
// close that already waits on its error box ends the process now.
void FormEndSession(App& app);

// CheckBox1: on writes the autostart value with the running executable's path, off removes it.
void CheckBox1Click(App& app);

}  // namespace quillo
