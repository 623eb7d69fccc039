// The program's side of the hook library: the gesture button, the library's reports, and the
// suspension of gesture input by Shift or by a full-screen window in front.
#pragma once

#include <cstdint>

#include "core/app.h"
#include "platform/system.h"

namespace quillo {

// Chooses the gesture button: 1 left, 2 middle, 3 right; other codes change nothing.
void SelectGestureButton(App& app, std::int32_t code);

// Makes `via` the foreground window and then the former foreground window again.
void BounceForeground(App& app, WindowId via);

// A report of the hook library (WM_HOOKEVENT), posted at the tick count `posted_at`.
void WMHookEvent(App& app, std::int32_t wParam, std::int32_t lParam, std::uint32_t posted_at);
// The same for a report taken as soon as it was posted.
void WMHookEvent(App& app, std::int32_t wParam, std::int32_t lParam);

void UseMouseClick(App& app);
void UseLeftClick(App& app);
void UseMiddleClick(App& app);
void UseRightClick(App& app);

// Every second: suspends gesture input while a topmost window covers its whole monitor.
void Timer2Timer(App& app);

}  // namespace quillo
