// The display scale on Win32: the DPI of a window, sizes and metrics at a DPI, the window font
// and the program icon at a DPI. The functions of Windows 10 that take a DPI are looked up by
// name, so the program still starts on Windows 7 and 8.1, where the session's DPI serves.
#pragma once

#include <windows.h>

#include "platform/geometry.h"

namespace quillo::win32 {

// The window's DPI (its monitor's on a per-monitor aware system); the session's DPI before
// Windows 10 1607.
UINT WindowDpi(HWND hwnd);

// GetSystemMetrics at a DPI.
int MetricForDpi(int index, UINT dpi);

// The outer size of a window with the given styles whose client area is `client` pixels.
SIZE OuterSizeForClient(Size client, DWORD style, DWORD ex_style, UINT dpi);

// The window's font at a DPI: 8-point Microsoft Sans Serif (height 11 pixels at 96 dpi, the
// metrics of the layout's design), a TrueType face, so it is drawn crisply at every size.
HFONT CreateWindowFont(UINT dpi);

// The program's icon at the size the DPI asks for: small (SM_CXSMICON) or large (SM_CXICON).
HICON LoadProgramIcon(HINSTANCE instance, int resource, bool small, UINT dpi);

// The program's icon for the notification area, at the small-icon size of the primary monitor's
// DPI now (the notification area is on the primary monitor's taskbar; its scale can change
// while the program runs). Kept for the life of the process, as LoadProgramIcon's.
HICON LoadTrayIcon(HINSTANCE instance, int resource);

}  // namespace quillo::win32
