// The in-memory platform must behave like the real controls and pump, or the handler tests
// prove nothing.
#include <gtest/gtest.h>

#include "testing/memory_controls.h"
#include "testing/memory_system.h"

namespace quillo {
namespace {

// Two runs are the first SetChecked(true) and the click; the click leaves the box unchecked
// because it toggles from true.
TEST(MemoryControls, CheckBoxHandlerRunsOnEveryChangeAlsoFromCode) {
    MemoryCheckBox box;
    int runs = 0;
    box.onClick = [&] { ++runs; };
    box.SetChecked(true);
    box.SetChecked(true);  // no change, no handler
    box.PerformClick();    // the user's click toggles
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(box.Checked());
}

TEST(MemoryControls, RadioButtonRunsOnlyWhenSelectedAndDeselectsItsGroup) {
    MemoryRadioButton left, middle, right;
    RadioButton::Group({&left, &middle, &right});
    std::vector<std::string> runs;
    left.onClick = [&] { runs.push_back("left"); };
    middle.onClick = [&] { runs.push_back("middle"); };
    left.SetChecked(true);
    middle.SetChecked(true);
    // Selecting the button that is already selected adds no second "middle" to the runs.
    middle.SetChecked(true);
    EXPECT_EQ(runs, (std::vector<std::string>{"left", "middle"}));
    EXPECT_FALSE(left.Checked());
    middle.SetChecked(false);  // deselecting runs nothing
    EXPECT_EQ(runs.size(), 2u);
}

// PerformClick does not look at enabled, so a handler that must refuse while its button is
// disabled has to test that itself.
TEST(MemoryControls, PerformClickRunsTheHandlerOfADisabledButton) {
    MemoryButton button;
    button.enabled = false;
    int runs = 0;
    button.onClick = [&] { ++runs; };
    button.PerformClick();
    EXPECT_EQ(runs, 1);
}

TEST(MemoryControls, SpinEditChangeRunsOnlyForANewText) {
    MemorySpinEdit se;
    std::vector<std::string> seen;
    se.onChange = [&] { seen.push_back(se.Text()); };
    se.SetText("15");
    se.SetText("15");
    // Typing reports a change just as SetText does, and the text stays as typed: "007" is not
    // turned into 7.
    se.Type("007");
    EXPECT_EQ(seen, (std::vector<std::string>{"15", "007"}));
}

TEST(ScriptedPump, DeliversEventsAtTheirPumpAndAllowsNesting) {
    ScriptedPump pump;
    std::vector<int> order;
    // The handler's own Pump counts as pump 3, so the event set for 3 is delivered inside it,
    // after the 2 is recorded.
    pump.At(2, [&] {
        order.push_back(2);
        pump.Pump();  // a loop started from inside a handler pumps on its own
    });
    pump.At(3, [&] { order.push_back(3); });
    int ticks = 0;
    // The condition is tested at a pump, not tied to a pump number: ticks is 4 at the fifth pump,
    // since one pump was nested.
    pump.When([&] { return ticks == 4; }, [&] { order.push_back(40); });
    for (ticks = 1; ticks <= 5; ++ticks) pump.Pump();
    EXPECT_EQ(order, (std::vector<int>{2, 3, 40}));
}

TEST(MemoryCursor, FollowsItsPathThenStays) {
    MemoryCursor cursor;
    // Reading the position is what advances the path, so a test's count of reads decides where the
    // cursor is.
    cursor.FollowPath({{1, 1}, {2, 2}});
    EXPECT_EQ(cursor.Position(), (Point{1, 1}));
    EXPECT_EQ(cursor.Position(), (Point{2, 2}));
    EXPECT_EQ(cursor.Position(), (Point{2, 2}));
    cursor.MoveTo({5, 5});
    EXPECT_EQ(cursor.Position(), (Point{5, 5}));
}

}  // namespace
}  // namespace quillo
