/*
 * Checks how a stroke's move becomes a direction and how a stored direction is compared with a
 * measured one. A move yields a whole-degree angle for recognition and a multiple of 30 for
 * recording; the matching tests then set such pairs side by side. Half-to-even rounding is tested
 * separately.
 */
#include "model/direction.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

struct MoveCase {
    float dx, dy;
    // True only beyond the default step distance: a move of exactly 20 is no step, while (20, -1)
    // is just long enough.
    bool step;
    // Near a full turn the two differ: (200, -1) lies at about 359.7 degrees, measured as 360 but
    // recorded as 0.
    std::int32_t measured, recorded;
};

// Screen moves expressed as dx (right) and dy (up).
const MoveCase kMoves[] = {
    {30, 30, true, 45, 30},     {30, -30, true, 315, 330}, {-30, 30, true, 135, 120},
    {-30, -30, true, 225, 240}, {25, 0, true, 0, 0},       {-25, 0, true, 180, 180},
    {0, 25, true, 90, 90},      {0, -25, true, 270, 270},  {200, -1, true, 360, 0},
    {200, 1, true, 0, 0},       {40, 10, true, 14, 0},     {10, 40, true, 76, 90},
    {-21, -1, true, 183, 180},  {20, 0, false, 0, 0},      {20, -1, true, 357, 0},
    {0, 0, false, 0, 0},
};

TEST(Direction, WorkedExamples) {
    for (const auto& m : kMoves) {
        SCOPED_TRACE(testing::Message() << "dx=" << m.dx << " dy=" << m.dy);
        EXPECT_EQ(IsStep(m.dx, m.dy), m.step);
        EXPECT_EQ(MeasureDirection(m.dx, m.dy), m.measured);
        EXPECT_EQ(RecordedDirection(m.dx, m.dy), m.recorded);
    }
}

TEST(Direction, RecordedDirectionIsAlwaysAMultipleOf30Below360) {
    // The grid takes in every quadrant, both axes, moves too short to be steps and the zero move.
    for (int dx = -60; dx <= 60; ++dx) {
        for (int dy = -60; dy <= 60; ++dy) {
            std::int32_t d = RecordedDirection(static_cast<float>(dx), static_cast<float>(dy));
            ASSERT_GE(d, 0);
            ASSERT_LT(d, 360);
            ASSERT_EQ(d % 30, 0) << dx << "," << dy;
        }
    }
}

TEST(Direction, MatchWindows) {
    struct Case {
        std::int32_t stored, measured;
        bool matches;
    };
    // The window is open at 45 degrees: stored 90 takes 46 to 134. Stored 30 reaches back across
    // zero to 346, yet stored 330 does not reach forward to 10.
    const Case cases[] = {
        {90, 45, false},  {90, 135, false},  {90, 46, true},   {90, 134, true},  {0, 360, true},
        {330, 360, true}, {0, 350, true},    {330, 10, false}, {0, 44, true},    {0, 45, false},
        {0, 316, true},   {0, 315, false},   {30, 346, true},  {30, 345, false}, {30, 74, true},
        {330, 286, true}, {330, 285, false}, {330, 14, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DirectionMatches(c.stored, c.measured), c.matches)
            << "stored " << c.stored << " measured " << c.measured;
    }
}

TEST(Direction, ExtremeStoredDirectionsDoNotOverflow) {
    // Adding or subtracting 45 in 32 bits would overflow at these two limits.
    EXPECT_FALSE(DirectionMatches(INT32_MIN, 0));
    EXPECT_FALSE(DirectionMatches(INT32_MAX, 360));
    EXPECT_TRUE(DirectionMatches(-10, 0));
}

TEST(Direction, RoundsHalvesToEven) {
    EXPECT_EQ(RoundHalfEven(0.5L), 0);
    EXPECT_EQ(RoundHalfEven(1.5L), 2);
    EXPECT_EQ(RoundHalfEven(2.5L), 2);
    // Negative ties also go to the even neighbour, so -0.5 gives 0 and -1.5 gives -2.
    EXPECT_EQ(RoundHalfEven(-0.5L), 0);
    EXPECT_EQ(RoundHalfEven(-1.5L), -2);
    EXPECT_EQ(RoundHalfEven(2.4999L), 2);
}

}  // namespace
}  // namespace quillo
