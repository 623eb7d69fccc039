// The pointer's way between two passes of a recording or a recognition, read from the moves the
// hook library saw, so that a pass held up by a busy machine reads the stroke as the passes of an
// idle machine would have: each move a pass interval after the last one read, as if the cursor
// had been polled then, and the newest move. At rest a pass finds a pass interval's moves and
// reads the newest, the position it polled before the path was kept; so strokes read as they
// did. Without new moves (the hooks are out, or the pointer rests) the pass takes the position
// polled now. A loop reads only the moves made from its start (AnchorPath).
//
// The path keeps the newest moves only (about a second of a 1000 Hz mouse): a pass held up
// longer reads from the oldest move kept, which is then as far from the last point read as a
// poll across the gap would have found it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/app.h"

namespace quillo {

// How many moves a pass takes from the path at a time; a pass reads on until it has them all.
inline constexpr std::size_t kPathChunk = 32;

// Reads from the moves made from now on: at a loop's start, and after the program has moved
// the cursor itself (whose jump is then behind the reader).
void AnchorPath(App& app);

// Hands `visit` the points the pointer passed since the last pass, oldest first, that a pass
// every `pass_ms` would have polled, and leaves the last one in state.CursorPos. The cursor is
// polled before the path is read: every move up to the polled position is on the path by then
// (the hook sees a move before the cursor makes it), so a pass that finds none new takes the
// poll, and the order of the points is kept.
template <class Visit>
void WalkPointer(App& app, std::uint32_t pass_ms, Visit&& visit) {
    const Point polled = app.sys.cursor.Position();
    PathPoint points[kPathChunk];
    // The newest move read so far: read when a later one is a pass interval on, or when it is
    // the last of this pass.
    PathPoint held;
    bool moved = false;
    for (;;) {
        const std::size_t n = app.sys.path.ReadSince(app.PathNext, points, kPathChunk);
        for (std::size_t i = 0; i < n; ++i) {
            if (moved && (!app.PathTimed || held.time - app.PathTime >= pass_ms)) {
                app.PathTime = held.time;
                app.PathTimed = true;
                app.state.CursorPos = held.at;
                visit(held.at);
            }
            held = points[i];
            moved = true;
        }
        if (n < kPathChunk) break;
    }
    if (moved) {
        app.PathTime = held.time;
        app.PathTimed = true;
        app.state.CursorPos = held.at;
        visit(held.at);
    } else {
        app.state.CursorPos = polled;
        visit(polled);
    }
}

}  // namespace quillo
