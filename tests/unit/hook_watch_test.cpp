// Input the hooks never saw: when it ends a held press, and when it puts the hooks in again.
#include "input/hook_watch.h"

#include <gtest/gtest.h>

#include "core/lost_release.h"
#include "input/hook_bridge.h"
#include "testing/memory_app.h"

namespace quillo {
namespace {

TEST(InputUnseen, OnlyInputOlderThanTheSettleTimeThatNeitherHookSaw) {
    struct Case {
        const char* what;
        HookSighting sighting;  // now, last input, mouse seen, keyboard seen
        bool unseen;
    };
    const Case cases[] = {
        {"the mouse hook saw the last input", {1000, 800, 800, 100}, false},
        {"the keyboard hook saw it", {1000, 800, 100, 800}, false},
        {"a hook saw something later", {1000, 800, 810, 0}, false},
        {"neither saw it, long enough ago", {1000, 800, 700, 750}, true},
        {"neither saw it yet, too recent", {1000, 950, 700, 790}, false},
        {"at the settle time exactly", {1000, 900, 850, 0}, true},
        {"dated a tick after the hook saw it: the same event", {1000, 800, 785, 0}, false},
        {"just past the slack", {1000, 800, 800 - kUnseenSlackMs - 1, 0}, true},
        {"across the wrap of the tick count", {40, 0xFFFFFF00u, 0xFFFFFE00u, 0xFFFFFD00u}, true},
        {"seen across the wrap", {40, 0xFFFFFF00u, 10, 0xFFFFFD00u}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(InputUnseen(c.sighting), c.unseen) << c.what;
}

class HookWatchTest : public testing::Test {
protected:
    HookWatchTest() {
        auto& c = m.controls;
        c.UseMouse.onClick = [this] { UseMouseClick(m.app); };
        c.UseMiddle.onClick = [this] { UseMiddleClick(m.app); };
        c.UseMiddle.SetChecked(true);
        c.UseMouse.SetChecked(true);
        m.sys.hooks.calls.clear();
    }
    void Unseen(std::uint32_t seen) {
        m.sys.hooks.sighting = {seen + 500, seen + 100, seen, seen - 1};
    }
    int Reinstalls() const {
        int n = 0;
        for (const auto& call : m.sys.hooks.calls) n += call == "ReinstallHooks";
        return n;
    }
    MemoryApp m;
};

// A dropped hook goes back in at the next tick after input it missed; more unseen input while
// the hooks have seen nothing since (the user works in an elevated window) puts them in no
// more, until they have seen something again.
TEST_F(HookWatchTest, UnseenInputPutsTheHooksInAgainOncePerSighting) {
    m.sys.hooks.sighting = {5000, 4000, 4000, 3000};
    WatchHooks(m.app);
    EXPECT_EQ(Reinstalls(), 0);

    Unseen(6000);
    WatchHooks(m.app);
    EXPECT_EQ(Reinstalls(), 1);
    Unseen(6000);  // still nothing seen since
    WatchHooks(m.app);
    WatchHooks(m.app);
    EXPECT_EQ(Reinstalls(), 1);

    Unseen(9000);  // the hooks worked meanwhile, and missed input again
    WatchHooks(m.app);
    EXPECT_EQ(Reinstalls(), 2);
}

TEST_F(HookWatchTest, NothingGoesInWhileGesturesAreOffOrSuspended) {
    Unseen(6000);
    m.app.state.Suspended = true;
    WatchHooks(m.app);
    HooksMayBeGone(m.app);
    m.app.state.Suspended = false;
    m.controls.UseMouse.SetChecked(false);
    m.sys.hooks.calls.clear();
    WatchHooks(m.app);
    HooksMayBeGone(m.app);
    EXPECT_EQ(Reinstalls(), 0);

    m.controls.UseMouse.SetChecked(true);
    m.sys.hooks.calls.clear();
    m.sys.hooks.sighting = {};
    HooksMayBeGone(m.app);  // after sleep, an unlock, a display change
    EXPECT_EQ(m.sys.hooks.calls, std::vector<std::string>{"ReinstallHooks"});
}

// A press the library holds while no recognition waits for it (a recording runs, or gestures
// were switched off and the library waits to swallow its release): unseen input means its
// release is lost, and the library forgets it, gestures on or off.
TEST_F(HookWatchTest, AHeldPressIsForgottenAfterUnseenInputAlsoWithGesturesOff) {
    WMHookEvent(m.app, 519, 0);
    m.controls.UseMouse.SetChecked(false);  // the library now drains the held press
    m.sys.hooks.calls.clear();
    Unseen(6000);
    WatchHooks(m.app);
    EXPECT_EQ(m.sys.hooks.calls, std::vector<std::string>{"ForgetHeldPress"});
    EXPECT_FALSE(m.app.PressHeld);

    m.sys.hooks.calls.clear();
    WatchHooks(m.app);  // forgotten once
    EXPECT_TRUE(m.sys.hooks.calls.empty());
}

TEST_F(HookWatchTest, ALockedSessionEndsAHeldPress) {
    WMHookEvent(m.app, 519, 0);
    m.sys.hooks.calls.clear();
    SessionLeft(m.app);
    EXPECT_EQ(m.sys.hooks.calls, std::vector<std::string>{"ForgetHeldPress"});
    WMHookEvent(m.app, 520, 0);  // a release that came after all changes nothing
    SessionLeft(m.app);
    EXPECT_EQ(m.sys.hooks.calls, std::vector<std::string>{"ForgetHeldPress"});
}

}  // namespace
}  // namespace quillo
