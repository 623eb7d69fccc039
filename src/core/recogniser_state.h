// What the window and the tray icon say about the recogniser.
#pragma once

#include "core/app.h"

namespace quillo {

// Button1 reads "Waiting..." and the tray shows the question mark exactly while a recognition
// waits for a gesture (not stopped, no recording holding it up); otherwise "Start" and the
// program's icon. Whoever stops or starts the recogniser shows it through this, so the caption
// always says what the next click of Button1 does.
void ShowRecogniserState(App& app);

}  // namespace quillo
