// Recognition of a drawn symbol: Button1 is the start/stop toggle, and its click handler runs
// the polling loop that matches the cursor's moves against every stored symbol until the
// gesture ends, then launches the longest complete symbol's command.
#pragma once

#include <cstdint>

#include "core/app.h"

namespace quillo {

// The work of one pass over the table, free of the platform and of allocation.
// The pointer's way since the last pass (symbols/pointer_walk.h): a step of the progress
// counters for each move of more than the step distance from the last sample.
void FollowPointer(App& app);
// One step of the progress counters for a move in direction `measured`: each symbol whose next
// direction matches advances, one that still matches its last matched direction keeps its
// progress, any other starts again (at 1 when its first direction matches).
void RecognitionStep(App& app, std::int32_t measured);
// The longest symbol matched to its end, the lowest number among equally long ones; -1 for
// none. Progress past a symbol's length is cut back to it.
int SelectLongestComplete(App& app);

// Toggles Stopped; when that starts a recognition, runs it to its end. Does nothing while
// Button1 is disabled (a recording runs).
void Button1Click(App& app);

}  // namespace quillo
