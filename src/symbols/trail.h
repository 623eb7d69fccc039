// The trail of a stroke: while the gesture button is held and the pointer has left the click
// distance, the trail window follows the pointer from the press point, coloured by whether a
// symbol would fire on release, with a label naming what it would launch. It only watches the
// recognition: nothing it does changes what is recognised or launched.
#pragma once

#include "core/app.h"

namespace quillo {

// A recognition starts at the cursor's place; `from_press` when a press of the gesture button
// started it (a click on Button1 draws no stroke).
void TrailStart(App& app, bool from_press);
// One pass of the recognition: the cursor sample just taken, and `best`, the symbol the
// release would launch now (-1 for none). Updates the window only when something changed.
void TrailFollow(App& app, int best);

// The "Trail" check box: switches trail and label on or off and writes "Trail" at once.
void CheckBox3Click(App& app);
// Start-up: "Trail" into the check box; only "0" switches the trail off.
void TrailSetupRead(App& app);

}  // namespace quillo
