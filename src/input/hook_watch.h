// Keeping the hooks alive for months: Windows drops a low-level hook whose callback is late
// (sleep, heavy paging) without a word, and a session locked or left mid-stroke takes the
// release with it. Input the system took and the hooks never saw tells both.
#pragma once

#include "core/app.h"

namespace quillo {

// Every second: input unseen by the hooks ends a held press (its release is lost) and, while
// gestures are on, puts the hooks in again, unless they have seen nothing since the last time
// (the user works in a window they may not see; that is no dropped hook).
void WatchHooks(App& app);

// The system resumed from sleep, the session was unlocked or connected again, or the displays
// changed: hooks may have been dropped meanwhile; they go in again while gestures are on.
void HooksMayBeGone(App& app);

// The session is locked, disconnected or going to sleep: a stroke being drawn cannot get its
// release.
void SessionLeft(App& app);

}  // namespace quillo
