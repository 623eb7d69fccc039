/*
 * Judges from tick counts whether input bypassed both hooks, and ends the stroke of a press whose
 * release was lost.
 */
#include "core/lost_release.h"

namespace quillo {

// The sign of the wrapped difference decides: for a = 5 and b = 0xFFFFFFFB it is 10, so 5 is
// later. The two must lie less than 2^31 ms apart.
std::uint32_t LaterTick(std::uint32_t a, std::uint32_t b) {
    return static_cast<std::int32_t>(a - b) >= 0 ? a : b;
}

bool InputUnseen(const HookSighting& sighting) {
    const std::uint32_t seen = LaterTick(sighting.mouse_seen, sighting.keyboard_seen);
    const auto unseen_for = static_cast<std::int32_t>(sighting.last_input - seen);
    const auto age = static_cast<std::int32_t>(sighting.now - sighting.last_input);
    return unseen_for > static_cast<std::int32_t>(kUnseenSlackMs) &&
           age >= static_cast<std::int32_t>(kUnseenSettleMs);
}

void LoseStroke(App& app) {
    if (app.PressHeld) {
        app.PressHeld = false;
        app.sys.hooks.ForgetHeldPress();
    }
    // A stroke whose release was taken had ended whole: its launch stands.
    if (app.PressedStroke && !app.state.Stopped && !app.state.GestureEnded &&
        !app.ReleaseInHand) {
        app.StrokeLost = true;
        app.state.GestureEnded = true;
        HideTrail(app);
    }
}

}  // namespace quillo
