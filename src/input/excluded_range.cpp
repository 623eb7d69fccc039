// The excluded range of the shared block, built from the program's view of the windows.
#include "input/excluded_range.h"

namespace quillo {

hookproto::ExcludedState ExcludedStateOf(const ExcludedWindows& excluded) {
    hookproto::ExcludedState state;
    for (std::uint32_t pid : excluded.pids) {
        if (state.pidCount == hookproto::kMaxExcludedPids) break;
        state.pids[state.pidCount++] = pid;
    }
    for (const ExcludedWindows::Window& w : excluded.windows) {
        if (state.windowCount == hookproto::kMaxExcludedWindows) break;
        state.windows[state.windowCount++] = {
            w.bounds.left, w.bounds.top, w.bounds.right, w.bounds.bottom,
            (w.listed ? hookproto::kWindowListed : 0u) | (w.topmost ? hookproto::kWindowTopmost : 0u)};
    }
    return state;
}

}  // namespace quillo
