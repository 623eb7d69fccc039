/*
 * Works out where each control of the main window goes and applies it. The fixed design table
 * feeds ResizeLayout, which works in design units; ScaledLayout turns the result into pixels and
 * adds the group box's controls; MainFormLayout then widens controls for their captions.
 * PlaceControls and FormResize both apply that final layout. FormActivate sets the Activated flag,
 * and until then FormResize leaves the picture's bitmap and ImageRect alone.
 */
#include "shell/main_form_layout.h"

#include <string>
#include <utility>

#include "symbols/symbol_view.h"

namespace quillo {

namespace {

// Takes width and height but stores edges: Bounds(208, 0, 49, 281) has its right edge at 257.
constexpr Rect Bounds(std::int32_t left, std::int32_t top, std::int32_t width,
                      std::int32_t height) {
    return {left, top, left + width, top + height};
}

// ScaledLayout fills its array with the controls ResizeLayout places plus the rows here whose
// parent is "GB", so the two groups together must come to exactly kControlCount. A new control
// needs a row here and, unless it sits in the group box, a line in ResizeLayout.
constexpr std::array<DesignBounds, kControlCount> kLayout{{
    {"Button1", "", Bounds(8, 288, 89, 25)},     {"Button2", "", Bounds(112, 288, 99, 25)},
    {"List1", "", Bounds(208, 0, 49, 281)},      {"Button3", "", Bounds(232, 288, 75, 25)},
    {"List2", "", Bounds(256, 0, 329, 281)},     {"CB2", "", Bounds(8, 320, 105, 17)},
    {"Button4", "", Bounds(-100, 120, 75, 25)},  {"GB", "", Bounds(320, 280, 185, 41)},
    {"UseMouse", "GB", Bounds(3, 7, 166, 17)},   {"UseLeft", "GB", Bounds(3, 22, 57, 17)},
    {"UseRight", "GB", Bounds(122, 22, 57, 17)}, {"UseMiddle", "GB", Bounds(56, 22, 63, 17)},
    {"MSL", "", Bounds(8, 344, 195, 21)},        {"Button5", "", Bounds(432, 344, 75, 25)},
    {"Button6", "", Bounds(512, 344, 75, 25)},   {"Lang", "", Bounds(504, 296, 81, 21)},
    {"SE", "", Bounds(232, 320, 73, 22)},        {"Button7", "", Bounds(512, 324, 73, 17)},
    {"CheckBox1", "", Bounds(312, 320, 97, 17)}, {"CheckBox2", "", Bounds(408, 320, 81, 17)},
    {"Image1", "", Bounds(0, 0, 209, 281)},      {"Label1", "", Bounds(120, 320, 96, 13)},
    {"CheckBox3", "", Bounds(368, 348, 57, 17)}, {"Button8", "", Bounds(210, 344, 151, 25)},
}};

// An unknown name gives a default Rect instead of an error, so the names in ResizeLayout must
// match the table exactly.
Rect Design(std::string_view name) {
    return DesignBoundsOf(name).value_or(Rect{});
}

// The design bounds with some coordinates replaced; a moved control keeps its size.
Rect MoveTo(Rect r, std::optional<std::int32_t> left, std::optional<std::int32_t> top) {
    // The right edge is set first because Width() still needs the old left edge. Button3 (left
    // 232, width 75) moved to 242 ends at 317.
    if (left) {
        r.right = *left + r.Width();
        r.left = *left;
    }
    if (top) {
        r.bottom = *top + r.Height();
        r.top = *top;
    }
    return r;
}

// The top left corner stays put, so this combines with MoveTo without either undoing the other.
Rect Resize(Rect r, std::optional<std::int32_t> width, std::optional<std::int32_t> height) {
    if (width) r.right = r.left + *width;
    if (height) r.bottom = r.top + *height;
    return r;
}

}  // namespace

const std::array<DesignBounds, kControlCount>& DesignLayout() {
    return kLayout;
}

// An unknown name gives the same empty result as a control placed directly on the form.
std::string_view DesignParentOf(std::string_view name) {
    for (const DesignBounds& d : kLayout) {
        if (d.name == name) return d.parent;
    }
    return {};
}

std::optional<Rect> DesignBoundsOf(std::string_view name) {
    for (const DesignBounds& d : kLayout) {
        if (d.name == name) return d.bounds;
    }
    return std::nullopt;
}

// Positions are distances from the right and bottom edges, so extra width goes to Image1 and MSL,
// and extra height to Image1 and the two lists. When the client grows from 588 to 688 wide, Image1
// goes from 211 to 311 and List2 moves from 256 to 356 at its old width.
std::array<PlacedControl, kResizedCount> ResizeLayout(Size client) {
    const std::int32_t w = client.width;
    const std::int32_t h = client.height;
    const std::nullopt_t keep = std::nullopt;
    // Image1 must stay first: FormResize takes the picture's bounds from index 0.
    return {{
        {"Image1", Resize(Design("Image1"), w - 377, h - 89)},
        {"Button1", MoveTo(Design("Button1"), keep, h - 82)},
        {"Button2", MoveTo(Design("Button2"), keep, h - 82)},
        {"List2", Resize(MoveTo(Design("List2"), w - 332, keep), keep, h - 89)},
        {"List1", Resize(MoveTo(Design("List1"), w - 378, keep), keep, h - 89)},
        {"Button3", MoveTo(Design("Button3"), w - 346, h - 82)},
        {"Button4", MoveTo(Design("Button4"), w - 77, h - 82)},
        {"GB", MoveTo(Design("GB"), w - 269, h - 87)},
        {"CB2", MoveTo(Design("CB2"), keep, h - 47)},
        {"SE", MoveTo(Design("SE"), w - 346, h - 52)},
        {"CheckBox1", MoveTo(Design("CheckBox1"), w - 260, h - 45)},
        {"CheckBox2", MoveTo(Design("CheckBox2"), w - 164, h - 45)},
        {"Label1", MoveTo(Design("Label1"), keep, h - 45)},
        {"MSL", Resize(MoveTo(Design("MSL"), keep, h - 24), w - 393, keep)},
        {"Button8", MoveTo(Design("Button8"), w - 378, h - 26)},
        {"CheckBox3", MoveTo(Design("CheckBox3"), w - 220, h - 22)},
        {"Button5", MoveTo(Design("Button5"), w - 156, h - 26)},
        {"Button6", MoveTo(Design("Button6"), w - 76, h - 26)},
        {"Button7", MoveTo(Design("Button7"), w - 76, h - 44)},
        {"Lang", MoveTo(Design("Lang"), w - 81, h - 75)},
    }};
}

std::array<PlacedControl, kControlCount> ScaledLayout(Size client, std::uint32_t dpi) {
    const std::array<PlacedControl, kResizedCount> placed = ResizeLayout(PixelsToDesign(client, dpi));
    std::array<PlacedControl, kControlCount> scaled{};
    std::size_t n = 0;
    Rect box{};
    for (const PlacedControl& p : placed) {
        scaled[n++] = {p.name, DesignToPixels(p.bounds, dpi)};
        // Kept in design units, so that the offsets below are added before the scaling.
        if (p.name == "GB") box = p.bounds;
    }
    // The group box's controls follow it, at their design offsets inside it.
    for (const DesignBounds& d : kLayout) {
        if (d.parent != "GB") continue;
        // With a 588 by 370 client the box starts at 319, 283, so UseMouse, at 3, 7 inside it,
        // lands at 322, 290.
        const Rect r{box.left + d.bounds.left, box.top + d.bounds.top, box.left + d.bounds.right,
                     box.top + d.bounds.bottom};
        scaled[n++] = {d.name, DesignToPixels(r, dpi)};
    }
    return scaled;
}

std::array<PlacedControl, kControlCount> MainFormLayout(App& app) {
    const Size client = app.ui.Form.ClientSize();
    std::array<PlacedControl, kControlCount> placed = ScaledLayout(client, app.ui.Form.Dpi());
    const std::uint32_t dpi = app.ui.Form.Dpi();
    std::array<std::int32_t, kControlCount> need{};
    std::array<Span, kControlCount> span{};
    Rect frame{};
    // The frame has to be known before the loop below, which derives the spans of the group box's
    // controls from it.
    for (const PlacedControl& p : placed) {
        if (p.name == "GB") frame = p.bounds;
    }
    for (std::size_t i = 0; i < placed.size(); ++i) {
        need[i] = app.ui.Form.CaptionWidth(std::string(placed[i].name));
        // The group box's controls stay inside its frame, clear of its border.
        const std::int32_t border = DesignToPixels(3, dpi);
        const bool in_group = DesignParentOf(placed[i].name) == "GB";
        span[i] =
            in_group ? Span{frame.left + border, frame.right - border} : Span{0, client.width};
    }
    // The group box frames its controls: it is no neighbour of theirs.
    for (PlacedControl& p : placed) {
        if (p.name == "GB") p.bounds = {};
    }
    FitCaptions(placed, need, span);
    // Restores the frame blanked above, dropping whatever FitCaptions did to that entry.
    for (PlacedControl& p : placed) {
        if (p.name == "GB") p.bounds = frame;
    }
    return placed;
}

// Moves the controls only; ImageRect and the bitmap are left to FormResize.
void PlaceControls(App& app) {
    for (const PlacedControl& p : MainFormLayout(app)) {
        app.ui.Form.SetControlBounds(std::string(p.name), p.bounds);
    }
}

void FormResize(App& app) {
    const std::array<PlacedControl, kControlCount> placed = MainFormLayout(app);
    for (const PlacedControl& p : placed) {
        app.ui.Form.SetControlBounds(std::string(p.name), p.bounds);
    }
    // Before activation ImageRect keeps what FormCreate set.
    if (app.state.Activated) {
        const Rect& picture = placed[0].bounds;
        app.state.ImageRect = {0, 0, picture.Width(), picture.Height()};
        app.ui.Image1.ResizeBitmap({picture.Width(), picture.Height()});
    }
    // Drawn last, so that the symbol goes onto the bitmap at its new size.
    DrawSymbol(app);
}

void FormActivate(App& app) {
    // Only the first activation once start-up is over hides the window: an error box of
    // start-up activates the still hidden form when it closes, and that must not count.
    if (app.state.Activated || !app.state.Initialised) return;
    // Set before hiding, so an activation that arrives meanwhile returns at the check above. It is
    // not reset here, so later activations leave the window showing.
    app.state.Activated = true;
    app.ui.Form.HideMainWindow();
}

}  // namespace quillo
