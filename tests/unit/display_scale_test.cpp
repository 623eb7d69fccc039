// Display scale: design units (pixels at 96 dpi) to device pixels and back, and the two
// distances that decide what a stroke is, which must agree at every scale.
#include <gtest/gtest.h>

#include "hookra/hook_protocol.h"
#include "model/direction.h"
#include "platform/geometry.h"

namespace quillo {
namespace {

constexpr std::uint32_t kScales[] = {96, 120, 144, 168, 192, 240, 288};

TEST(DisplayScale, NothingChangesAt96Dpi) {
    for (std::int32_t v : {-100, -1, 0, 1, 3, 5, 11, 20, 209, 588, 100000}) {
        EXPECT_EQ(DesignToPixels(v, 96), v);
        EXPECT_EQ(PixelsToDesign(v, 96), v);
    }
    EXPECT_EQ(DesignToPixels(Rect{8, 288, 97, 313}, 96), (Rect{8, 288, 97, 313}));
}

struct ScaleCase {
    std::uint32_t dpi;
    std::int32_t units, pixels;
};

TEST(DisplayScale, DesignUnitsToPixelsRoundToTheNearest) {
    const ScaleCase cases[] = {
        {120, 20, 25},   {144, 20, 30},   {192, 20, 40}, {144, 1, 2},  // 1.5 goes up
        {120, 1, 1},     {144, 3, 5},     {144, -3, -5}, {120, 588, 735},
        {144, 588, 882}, {192, 370, 740}, {144, 11, 17}, {168, 209, 366},
    };
    for (const ScaleCase& tc : cases) {
        EXPECT_EQ(DesignToPixels(tc.units, tc.dpi), tc.pixels) << tc.units << " at " << tc.dpi;
    }
}

TEST(DisplayScale, PixelsBackToDesignUnitsGiveTheSameValue) {
    for (std::uint32_t dpi : kScales) {
        for (std::int32_t v = -700; v <= 700; ++v) {
            ASSERT_EQ(PixelsToDesign(DesignToPixels(v, dpi), dpi), v) << v << " at " << dpi;
        }
    }
}

// A press that moves no more than a step is a click for the hook library, and one that moves
// further is a step for the recogniser and the recorder: the same distance at every scale.
TEST(DisplayScale, StepDistanceAndClickDistanceAgree) {
    EXPECT_EQ(StepDistanceForDpi(96), 20.0f);
    EXPECT_EQ(StepDistanceForDpi(144), 30.0f);
    for (std::uint32_t dpi = 72; dpi <= 480; ++dpi) {
        const float step = StepDistanceForDpi(dpi);
        const std::int32_t click = hookproto::ClickDistanceForDpi(dpi);
        ASSERT_EQ(step, static_cast<float>(click)) << dpi;
        EXPECT_FALSE(IsStep(step, 0, step)) << dpi;
        EXPECT_TRUE(IsStep(step + 1, 0, step)) << dpi;
    }
}

}  // namespace
}  // namespace quillo
