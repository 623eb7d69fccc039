// List2's horizontal scroll extent, which every handler that changes a line of List2 renews.
#pragma once

#include "core/app.h"

namespace quillo {

// Sets List2's horizontal scroll extent to its widest line plus 2 pixels.
void UpdateList2Extent(App& app);

}  // namespace quillo
