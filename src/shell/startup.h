// Start-up and shutdown of the main window, and the autostart box.
#pragma once

#include "shell/app.h"

namespace quillo {

// The creation handler of the main window: brings every subsystem up in one fixed order, for
// the click handlers that the settings reads set off write settings back and rely on what the
// earlier steps set up. The Win32 layer has already registered "TaskbarCreated", replaced the
// two lists' window procedures, created the hidden inline editor inside List2, made List2 a
// drop target and trimmed the system menu, and has wired the controls' handlers.
//
// An error (a refused settings write, a scale that is no whole number, a refused autostart
// write) ends start-up at the step that raised it and propagates to the caller, which runs
// FormCreate through Dispatch so that it shows in the error box; the later steps, the final
// InstallHook and Initialised among them, do not run.
void FormCreate(App& app);

// The close handler, for every request to close the main window: removes the hooks, stops
// every loop, saves "Language" and "Scale", removes the tray icon and ends the process. A
// scale box that does not hold a whole number keeps the stored "Scale".
void FormCloseQuery(App& app);

// CheckBox1: on writes the autostart value with the running executable's path, off removes it.
void CheckBox1Click(App& app);

}  // namespace quillo
