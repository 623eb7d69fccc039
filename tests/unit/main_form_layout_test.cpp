#include "shell/main_form_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <tuple>
#include <set>

#include "shell_fixture.h"

namespace quillo {
namespace {

Rect Placed(Size client, std::string_view name) {
    for (const PlacedControl& p : ResizeLayout(client)) {
        if (p.name == name) return p.bounds;
    }
    ADD_FAILURE() << "not placed: " << name;
    return {};
}

TEST(ResizeLayout, DesignClientAreaGivesThePictureAndListsTheirPlaces) {
    const Size client{588, 370};
    EXPECT_EQ(Placed(client, "Image1"), (Rect{0, 0, 211, 281}));
    EXPECT_EQ(Placed(client, "List1"), (Rect{210, 0, 259, 281}));
    EXPECT_EQ(Placed(client, "List2"), (Rect{256, 0, 585, 281}));
    EXPECT_EQ(Placed(client, "Button1"), (Rect{8, 288, 97, 313}));
    EXPECT_EQ(Placed(client, "Button2"), (Rect{112, 288, 211, 313}));
    EXPECT_EQ(Placed(client, "MSL"), (Rect{8, 346, 203, 367}));
    EXPECT_EQ(Placed(client, "Button8"), (Rect{210, 344, 361, 369}));
    EXPECT_EQ(Placed(client, "CheckBox3"), (Rect{368, 348, 425, 365}));
    EXPECT_EQ(Placed(client, "Lang"), (Rect{507, 295, 588, 316}));
}

struct WiderCase {
    const char* name;
    int dx;      // how far the left edge moves
    int dwidth;  // how much wider it gets
};

// 100 pixels wider: the picture and MSL widen, the lists and the right-hand controls move.
TEST(ResizeLayout, AWiderWindowWidensThePictureAndMSLAndMovesTheRightHandControls) {
    const WiderCase cases[] = {
        {"Image1", 0, 100},    {"MSL", 0, 100},       {"List1", 100, 0},   {"List2", 100, 0},
        {"Button1", 0, 0},     {"Button2", 0, 0},     {"CB2", 0, 0},       {"Label1", 0, 0},
        {"Button3", 100, 0},   {"Button4", 100, 0},   {"GB", 100, 0},      {"SE", 100, 0},
        {"CheckBox1", 100, 0}, {"CheckBox2", 100, 0}, {"Button5", 100, 0}, {"Button6", 100, 0},
        {"Button7", 100, 0},   {"Lang", 100, 0},      {"CheckBox3", 100, 0},
        {"Button8", 100, 0},
    };
    const Size design{588, 370}, wider{688, 370};
    ASSERT_EQ(std::size(cases), ResizeLayout(design).size());
    for (const WiderCase& tc : cases) {
        const Rect a = Placed(design, tc.name), b = Placed(wider, tc.name);
        EXPECT_EQ(b.left - a.left, tc.dx) << tc.name;
        EXPECT_EQ(b.Width() - a.Width(), tc.dwidth) << tc.name;
        EXPECT_EQ(b.top, a.top) << tc.name;
        EXPECT_EQ(b.Height(), a.Height()) << tc.name;
    }
}

TEST(ResizeLayout, ATallerWindowLengthensThePictureAndListsAndMovesTheRowsDown) {
    const Size design{588, 370}, taller{588, 420};
    for (const PlacedControl& p : ResizeLayout(design)) {
        const Rect b = Placed(taller, p.name);
        const bool grows = p.name == "Image1" || p.name == "List1" || p.name == "List2";
        EXPECT_EQ(b.top - p.bounds.top, grows ? 0 : 50) << p.name;
        EXPECT_EQ(b.Height() - p.bounds.Height(), grows ? 50 : 0) << p.name;
    }
}

TEST(DesignLayout, NamesEveryControlOnceWithItsDesignBounds) {
    std::set<std::string_view> names;
    for (const DesignBounds& d : DesignLayout()) {
        EXPECT_TRUE(names.insert(d.name).second) << d.name;
        EXPECT_GT(d.bounds.Width(), 0) << d.name;
        EXPECT_GT(d.bounds.Height(), 0) << d.name;
        const bool in_group = d.name.substr(0, 3) == "Use";
        EXPECT_EQ(d.parent, in_group ? "GB" : "") << d.name;
    }
    EXPECT_EQ(DesignBoundsOf("List2"), (Rect{256, 0, 585, 281}));
    EXPECT_EQ(DesignBoundsOf("Button4"), (Rect{-100, 120, -25, 145}));
    EXPECT_FALSE(DesignBoundsOf("OD").has_value());
    for (const PlacedControl& p : ResizeLayout(kDesignClientSize)) {
        EXPECT_TRUE(names.count(p.name)) << p.name;
    }
}

Rect Scaled(Size client, std::uint32_t dpi, std::string_view name) {
    for (const PlacedControl& p : ScaledLayout(client, dpi)) {
        if (p.name == name) return p.bounds;
    }
    ADD_FAILURE() << "not placed: " << name;
    return {};
}

Rect Inside(const Rect& r, const Rect& box) {
    return {box.left + r.left, box.top + r.top, box.left + r.right, box.top + r.bottom};
}

TEST(ScaledLayout, At96DpiIsTheResizeRuleWithTheGroupBoxControlsInTheBox) {
    const Size client{688, 420};
    for (const PlacedControl& p : ResizeLayout(client)) {
        EXPECT_EQ(Scaled(client, 96, p.name), p.bounds) << p.name;
    }
    const Rect box = Placed(client, "GB");
    for (const DesignBounds& d : DesignLayout()) {
        if (d.parent != "GB") continue;
        EXPECT_EQ(Scaled(client, 96, d.name), Inside(d.bounds, box)) << d.name;
    }
}

// At the design client size scaled to each DPI, every control takes its design place scaled,
// inside the client area: the window looks the same, only larger.
TEST(ScaledLayout, TheDesignClientAreaAtAnyScaleIsTheDesignLayoutScaled) {
    for (std::uint32_t dpi : {96u, 120u, 144u, 168u, 192u}) {
        const Size client{DesignToPixels(kDesignClientSize.width, dpi),
                          DesignToPixels(kDesignClientSize.height, dpi)};
        const Rect box = Placed(kDesignClientSize, "GB");
        for (const DesignBounds& d : DesignLayout()) {
            const Rect design =
                d.parent == "GB" ? Inside(d.bounds, box) : Placed(kDesignClientSize, d.name);
            const Rect px = Scaled(client, dpi, d.name);
            EXPECT_EQ(px, DesignToPixels(design, dpi)) << d.name << " at " << dpi;
            EXPECT_GE(px.left, 0) << d.name << " at " << dpi;
            EXPECT_LE(px.right, client.width) << d.name << " at " << dpi;
            EXPECT_LE(px.bottom, client.height) << d.name << " at " << dpi;
        }
    }
}

// A caption wider than its control widens it, to the right as far as the next control on its
// rows or its span allows, then to the left; a caption that fits changes nothing.
TEST(FitCaptions, WidensToTheMeasuredCaptionButNeverOntoANeighbour) {
    std::array<PlacedControl, 4> placed{{{"A", {10, 0, 60, 20}},
                                         {"B", {80, 0, 120, 20}},
                                         {"C", {10, 30, 60, 50}},
                                         {"D", {200, 30, 250, 50}}}};
    const std::array<Span, 4> span{{{0, 300}, {0, 300}, {5, 150}, {0, 300}}};
    FitCaptions(placed, {75, 30, 100, 0}, span);
    EXPECT_EQ(placed[0].bounds, (Rect{5, 0, 80, 20}));     // up to B, then to the left
    EXPECT_EQ(placed[1].bounds, (Rect{80, 0, 120, 20}));   // fits already
    EXPECT_EQ(placed[2].bounds, (Rect{10, 30, 110, 50}));  // the whole caption
    FitCaptions(placed, {0, 60, 500, 0}, span);
    EXPECT_EQ(placed[1].bounds, (Rect{80, 0, 140, 20}));  // right of A's new edge
    EXPECT_EQ(placed[2].bounds, (Rect{5, 30, 150, 50}));  // its whole span, no more
}

class FormResizeTest : public testing::Test, public ShellFixture {};

TEST_F(FormResizeTest, MovesTheControlsAndFollowsWithThePictureOnlyOnceActivated) {
    c.Form.client = {688, 420};
    app.state.ImageRect = {0, 0, 209, 281};
    FormResize(app);
    ASSERT_EQ(c.Form.bounds.size(), DesignLayout().size());  // every control but none twice
    EXPECT_EQ(c.Form.bounds[0].first, "Image1");
    EXPECT_EQ(c.Form.bounds[0].second, (Rect{0, 0, 311, 331}));
    EXPECT_EQ(app.state.ImageRect, (Rect{0, 0, 209, 281}));  // before the first activation
    EXPECT_EQ(c.Image1.bitmap.width, 209);

    app.state.Initialised = true;  // the first activation comes after start-up
    FormActivate(app);
    EXPECT_TRUE(app.state.Activated);
    EXPECT_FALSE(c.Form.visible);
    FormResize(app);
    EXPECT_EQ(app.state.ImageRect, (Rect{0, 0, 311, 331}));
    EXPECT_EQ(c.Image1.bitmap.width, 311);
    EXPECT_EQ(c.Image1.bitmap.height, 331);
}

TEST_F(FormResizeTest, AtAHigherDpiThePictureFollowsInPixels) {
    c.Form.dpi = 144;
    c.Form.client = {DesignToPixels(688, 144), DesignToPixels(420, 144)};
    app.state.Initialised = true;
    FormActivate(app);
    FormResize(app);
    // 311 x 331 design units at 150 %.
    EXPECT_EQ(app.state.ImageRect, (Rect{0, 0, 467, 497}));
    EXPECT_EQ(c.Image1.bitmap.width, 467);
    EXPECT_EQ(c.Image1.bitmap.height, 497);
}

TEST_F(FormResizeTest, ACheckBoxGrowsToItsMeasuredCaptionInsideTheGroupBox) {
    c.Form.dpi = 144;
    c.Form.client = {882, 555};
    c.Form.caption_widths["CB2"] = 164;       // 158 at 150 %; Label1 begins 168 to the right
    c.Form.caption_widths["UseMouse"] = 400;  // the radio buttons' row begins under its bottom
    c.Form.caption_widths["UseRight"] = 400;  // far more than the group box holds
    FormResize(app);
    auto bounds = [&](const std::string& name) {
        for (const auto& entry : c.Form.bounds) {
            if (entry.first == name) return entry.second;
        }
        return Rect{};
    };
    const Rect design_gb = Placed({588, 370}, "GB");
    const Rect use_mouse = Inside(*DesignBoundsOf("UseMouse"), design_gb);
    EXPECT_EQ(bounds("CB2").Width(), 164);
    EXPECT_EQ(bounds("UseMouse"), DesignToPixels(use_mouse, 144));
    EXPECT_EQ(bounds("UseRight").right, bounds("GB").right - 5);  // 3 units from the border
    EXPECT_EQ(bounds("GB"), DesignToPixels(design_gb, 144));
}

// The button of the excluded programs, with its caption measured in each language (six units
// a character, more than the window's font takes), lies whole inside the client area and on no
// other control, at the smallest window and a larger one, at every scale.
TEST_F(FormResizeTest, TheExcludedProgramsButtonFitsItsCaptionClearOfEveryOtherControl) {
    struct Case {
        int language;
        std::uint32_t dpi;
        Size design_client;
    };
    const Case cases[] = {
        {0, 96, kDesignClientSize},  {1, 96, kDesignClientSize},  {0, 144, kDesignClientSize},
        {1, 144, kDesignClientSize}, {1, 120, kDesignClientSize}, {1, 168, kDesignClientSize},
        {0, 192, kDesignClientSize}, {1, 192, kDesignClientSize}, {1, 144, {760, 500}},
    };
    // Every control whose caption the window measures, and the room its caption needs beside
    // the text: a push button's edges, a check box's box and gap.
    const std::tuple<const char*, const std::string*, std::int32_t> captioned[] = {
        {"Button1", &c.Button1.caption, 7},     {"Button2", &c.Button2.caption, 7},
        {"Button3", &c.Button3.caption, 7},     {"Button5", &c.Button5.caption, 7},
        {"Button6", &c.Button6.caption, 7},     {"Button7", &c.Button7.caption, 7},
        {"Button8", &c.Button8.caption, 7},     {"CB2", &c.CB2.caption, 17},
        {"UseMouse", &c.UseMouse.caption, 17},  {"CheckBox1", &c.CheckBox1.caption, 17},
        {"CheckBox2", &c.CheckBox2.caption, 17}, {"CheckBox3", &c.CheckBox3.caption, 17}};
    auto characters = [](const std::string& s) {
        return static_cast<std::int32_t>(
            std::count_if(s.begin(), s.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
    };
    for (const Case& tc : cases) {
        c.Lang.SetItemIndex(tc.language);
        LangChange(app);
        ASSERT_FALSE(c.Button8.caption.empty());
        c.Form.dpi = tc.dpi;
        c.Form.client = {DesignToPixels(tc.design_client.width, tc.dpi),
                         DesignToPixels(tc.design_client.height, tc.dpi)};
        auto measure = [&](const std::string& caption, std::int32_t edges) {
            return DesignToPixels(6 * characters(caption) + edges, tc.dpi);
        };
        for (const auto& [name, caption, edges] : captioned) {
            c.Form.caption_widths[name] = measure(*caption, edges);
        }
        FormResize(app);
        Rect button{};
        for (const auto& [name, r] : c.Form.bounds) {
            if (name == "Button8") button = r;
        }
        const std::string where =
            "language " + std::to_string(tc.language) + " at " + std::to_string(tc.dpi);
        EXPECT_GE(button.left, 0) << where;
        EXPECT_GE(button.top, 0) << where;
        EXPECT_LE(button.right, c.Form.client.width) << where;
        EXPECT_LE(button.bottom, c.Form.client.height) << where;
        EXPECT_GE(button.Width(), c.Form.caption_widths["Button8"]) << where;
        for (const auto& [name, r] : c.Form.bounds) {
            if (name == "Button8" || r.Width() <= 0) continue;
            const bool apart = r.right <= button.left || r.left >= button.right ||
                               r.bottom <= button.top || r.top >= button.bottom;
            EXPECT_TRUE(apart) << name << " on the button, " << where;
        }
    }
}

TEST_F(FormResizeTest, List2ExtentIsTheWidestLinePlusTwo) {
    UpdateList2Extent(app);
    EXPECT_EQ(c.List2.extent, 2);
    c.List2.items = {"ab", "abcdef", "abc"};
    UpdateList2Extent(app);
    EXPECT_EQ(c.List2.extent, 6 * MemoryListBox::kCharWidth + 2);
}

}  // namespace
}  // namespace quillo
