// The pointer's way between two passes of a recording or a recognition: each move the hook
// library saw since the last pass, oldest first, so that a pass held up by a busy machine reads
// the stroke as it was drawn. Without new moves (the hooks are out, or the pointer rests) the
// pass takes the position polled now, as each pass did before the path was kept. A loop starts
// reading at the moves made from its start (AnchorPath), so no older move is read again.
#pragma once

#include <cstddef>

#include "core/app.h"

namespace quillo {

// How many moves a pass takes from the path at a time; a pass reads on until it has them all.
inline constexpr std::size_t kPathChunk = 32;

// Reads from the moves made from now on: at a loop's start, and after the program has moved
// the cursor itself (whose jump is then behind the reader).
void AnchorPath(App& app);

// Hands `visit` each point the pointer passed since the last pass, in order, and leaves the last
// one in state.CursorPos. The cursor is polled before the path is read: every move up to the
// polled position is on the path by then (the hook sees a move before the cursor makes it), so
// a pass that finds none new takes the poll, and the order of the points is kept.
template <class Visit>
void WalkPointer(App& app, Visit&& visit) {
    const Point polled = app.sys.cursor.Position();
    PathPoint points[kPathChunk];
    bool moved = false;
    for (;;) {
        const std::size_t n = app.sys.path.ReadSince(app.PathNext, points, kPathChunk);
        for (std::size_t i = 0; i < n; ++i) {
            app.state.CursorPos = points[i].at;
            visit(points[i].at);
        }
        moved = moved || n > 0;
        if (n < kPathChunk) break;
    }
    if (!moved) {
        app.state.CursorPos = polled;
        visit(polled);
    }
}

}  // namespace quillo
