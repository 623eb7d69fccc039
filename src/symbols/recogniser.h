// Recognition of a drawn symbol: Button1 is the start/stop toggle, and its click handler runs
// the polling loop that matches the cursor's moves against every stored symbol until the
// gesture ends, then launches the longest complete symbol's command.
#pragma once

#include "shell/app.h"

namespace quillo {

// Toggles Stopped; when that starts a recognition, runs it to its end. Does nothing while
// Button1 is disabled (a recording runs).
void Button1Click(App& app);

}  // namespace quillo
