// Teaching a symbol: free recording (a direction per move of more than 20 pixels, with the
// cursor put in the middle of the screen), exact recording (a candidate stroke towards the
// cursor, committed by a left click on the picture), continuing a stored symbol, Backspace,
// and Esc, which keeps the symbol and writes it to the settings file.
#pragma once

#include "core/app.h"

namespace quillo {

// True while a recording loop of Button2Click runs and has not been told to end: Button1 is
// disabled for exactly as long as a recording loop runs, and Stopped is false until Esc, a
// cancel or the shutdown ends it.
bool RecordingRuns(const App& app);

// Starts a recording and runs it to its end; continues the symbol selected in List1 when
// ReRecord is set. A new symbol is refused with a beep when the table is full.
void Button2Click(App& app);
// The exact recording loop.
void RecordExactLoop(App& app);
// Continues the symbol selected in List1.
void List1DblClick(App& app);
// Backspace (8) takes back the last direction or cancels; Esc (27) ends a playback and keeps
// the recording.
void FormKeyPress(App& app, char key);
// Saves the recording mode as "AR".
void CB2Click(App& app);

}  // namespace quillo
