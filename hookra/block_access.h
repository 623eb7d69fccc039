// Hookra.dll's view of the shared block "QuilloGlobal": the program's settings read at each
// event, the hooks' liveness written, the excluded programs looked up at a press, and the
// reports posted to the program's window. Nothing here waits on another thread or process.
#pragma once

#include "windows_headers.h"

#include <cstddef>
#include <cstdint>

#include "gesture_filter.h"

namespace hookra::dll {

// Maps the block (once); false while the program has not created it yet.
bool OpenBlock();
void CloseBlock();
// The hook saw an event now: its tick count at `offset`.
void Seen(std::size_t offset);
// The Shift keys down on the keyboard, as hookra::kShiftBit and the side bits.
std::uint8_t ShiftKeysDown();
// The program's settings as an event finds them, and the window reports go to (null: none).
hookra::HookSettings ReadSettings(HWND* window);
// Whether the window under `pt` at a press belongs to a program the user excluded.
bool ExcludedProgramAt(POINT pt);
void PostReports(HWND window, const hookra::Decision& decision);

}  // namespace hookra::dll
