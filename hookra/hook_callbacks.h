// Hookra.dll's hook callbacks: each event through the gesture filter, its reports posted, the
// pointer's moves kept on the path. They only read and write memory and post messages, so that
// Windows never finds them late (docs/architecture.md lists each call).
#pragma once

#include "windows_headers.h"

namespace hookra::dll {

LRESULT CALLBACK MouseHookProc(int code, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam);

}  // namespace hookra::dll
