// Where a dialog of the main window opens: on the monitor the user looks at, in the middle of
// its work area.
#pragma once

#include <windows.h>

namespace quillo::win32 {

// The work area of the owner's monitor while the owner shows, otherwise of the pointer's (the
// main window hidden in the notification area); the primary monitor's when Windows cannot say.
RECT DialogWorkArea(HWND owner);

// Moves the window to the middle of `work`, its top-left corner kept inside.
void CentreIn(HWND hwnd, const RECT& work);

// The DPI of the monitor at the middle of `work`.
UINT WorkAreaDpi(const RECT& work);

}  // namespace quillo::win32
