// Input the hook library never saw, and the gesture press it leaves without a release: the
// button let go over a window the hooks may not see (an elevated one), on a secure desktop, or
// while a hook was gone. Such a stroke ends without launching anything.
#pragma once

#include <cstdint>

#include "core/app.h"
#include "platform/system.h"

namespace quillo {

// How long input may take to reach the hooks after the system took it. Input older than this
// that neither hook has seen went somewhere they cannot look.
inline constexpr std::uint32_t kUnseenSettleMs = 100;
// How much later than the hooks' last event the system may date that same event: the hook notes
// the tick count when its callback runs, the system its own time stamp of the input, and the two
// differ by a tick or so (Wine dates a move the hook saw a millisecond after the callback).
inline constexpr std::uint32_t kUnseenSlackMs = 40;

// The later of two tick counts (they wrap round).
std::uint32_t LaterTick(std::uint32_t a, std::uint32_t b);

// Whether the system took input more than kUnseenSlackMs after the last event either hook saw,
// at least kUnseenSettleMs before `sighting.now`.
bool InputUnseen(const HookSighting& sighting);

// The release of the gesture press that the library reported is lost: the library forgets the
// press, and a recognition that the press began ends at its next pass without launching, its
// trail gone at once. Nothing happens when no press is held; a stroke whose release was taken
// already keeps its launch.
void LoseStroke(App& app);

}  // namespace quillo
