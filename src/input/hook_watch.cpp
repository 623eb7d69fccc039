/*
 * Ends a stroke whose release may be lost and, while gestures are on, reinstalls the hooks that
 * input has bypassed.
 */
#include "input/hook_watch.h"

#include "core/lost_release.h"

namespace quillo {

namespace {

bool GesturesOn(const App& app) {
    return app.ui.UseMouse.Checked() && !app.state.Suspended;
}

void PutHooksInAgain(App& app, const HookSighting& sighting) {
    app.sys.hooks.ReinstallHooks();
    app.Reinstalled.done = true;
    app.Reinstalled.seen = LaterTick(sighting.mouse_seen, sighting.keyboard_seen);
}

}  // namespace

void WatchHooks(App& app) {
    const HookSighting sighting = app.sys.hooks.Sighting();
    if (!InputUnseen(sighting)) return;
    // Comes before the check of GesturesOn, so a held press is forgotten even while gestures are
    // off.
    LoseStroke(app);
    if (!GesturesOn(app)) return;
    const std::uint32_t seen = LaterTick(sighting.mouse_seen, sighting.keyboard_seen);
    // An unchanged sighting means neither hook has seen anything since the last reinstall, so it
    // is not repeated.
    if (app.Reinstalled.done && seen == app.Reinstalled.seen) return;
    PutHooksInAgain(app, sighting);
}

void HooksMayBeGone(App& app) {
    if (GesturesOn(app)) PutHooksInAgain(app, app.sys.hooks.Sighting());
}

void SessionLeft(App& app) {
    LoseStroke(app);
}

}  // namespace quillo
