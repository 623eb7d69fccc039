// The excluded range of the shared block: what the program hands the hook library about the
// excluded programs' windows, in the form the library reads at a press.
#pragma once

#include "hookra/hook_protocol.h"
#include "platform/system.h"

namespace quillo {

// The first kMaxExcludedPids processes and kMaxExcludedWindows windows, each window's flags
// from its two marks; what lies beyond is cut off.
hookproto::ExcludedState ExcludedStateOf(const ExcludedWindows& excluded);

}  // namespace quillo
