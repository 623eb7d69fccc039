// The main window's layout: the design bounds of every control, the resize rule that keeps the
// arrangement when the window is resized, and the activation that hides the window.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "core/app.h"
#include "core/list2_extent.h"
#include "platform/geometry.h"

namespace quillo {

// Outer size of the window at design, also its minimum outer size; the client area at design.
inline constexpr Size kMinimumOuterSize{596, 404};
inline constexpr Size kDesignClientSize{588, 370};

// Every control of the design, and those of them that the resize rule places (the group box's
// controls follow the group box).
inline constexpr std::size_t kControlCount = 24;
inline constexpr std::size_t kResizedCount = 20;

struct DesignBounds {
    std::string_view name;
    // Empty for a control of the client area; "GB" for the four controls inside the group box,
    // whose bounds are then in the group box's own coordinates.
    std::string_view parent;
    Rect bounds;  // left, top, right, bottom in client pixels at 100 % scaling
};

// Every control with a place in the window, in keyboard order (Image1 and Label1, which take
// no focus, at the end).
const std::array<DesignBounds, kControlCount>& DesignLayout();

// The design bounds of one control, nothing for an unknown name.
std::optional<Rect> DesignBoundsOf(std::string_view name);
// "GB" for the group box's controls, empty for the others.
std::string_view DesignParentOf(std::string_view name);

// The resize rule for a client area of `client`: each control's new bounds, in the order they
// are applied. Coordinates the rule does not name keep their design values.
struct PlacedControl {
    std::string_view name;
    Rect bounds;
};
std::array<PlacedControl, kResizedCount> ResizeLayout(Size client);

// The resize rule at a DPI: the client size in pixels is taken to design units, the rule decides
// there, and every control's bounds come back in pixels, the group box's four controls last
// (placed on the form by their offsets in the box). At 96 dpi this is ResizeLayout itself.
std::array<PlacedControl, kControlCount> ScaledLayout(Size client, std::uint32_t dpi);

// The span a control may widen into: the client area's, or its group box's inside.
struct Span {
    std::int32_t left = 0;
    std::int32_t right = 0;
};

// Widens each control whose caption needs more than its bounds give (`need` in pixels, 0 for
// none) to that width: to the right first, then, where that is not room enough, to the left;
// never onto another control on the same rows nor out of its span. Controls are only ever
// widened; controls with empty bounds take no part.
template <std::size_t N>
void FitCaptions(std::array<PlacedControl, N>& placed, const std::array<std::int32_t, N>& need,
                 const std::array<Span, N>& span) {
    for (std::size_t i = 0; i < N; ++i) {
        Rect& r = placed[i].bounds;
        if (need[i] <= r.Width()) continue;
        Span room = span[i];
        for (std::size_t j = 0; j < N; ++j) {
            const Rect& o = placed[j].bounds;
            const bool same_rows = o.top < r.bottom && o.bottom > r.top && o.Width() > 0;
            if (j == i || !same_rows) continue;
            if (o.left > r.left && o.left < room.right) room.right = o.left;
            if (o.left < r.left && o.right <= r.left && o.right > room.left) room.left = o.right;
        }
        r.right = std::max(r.right, std::min(r.left + need[i], room.right));
        r.left = std::min(r.left, std::max(r.right - need[i], room.left));
    }
}

// The layout the window gets: ScaledLayout at the window's DPI, with room for every caption
// (FitCaptions with the window's measure of each, within the client area and the group box).
std::array<PlacedControl, kControlCount> MainFormLayout(App& app);

// Places the controls again after their captions changed (a new language).
void PlaceControls(App& app);

// OnResize: MainFormLayout from the window's client size, then
// (once the window has been activated) ImageRect and the picture's bitmap follow the picture's new
// size, then the selected symbol is drawn again.
void FormResize(App& app);

// OnActivate: the first activation after start-up sets Activated and hides the window.
void FormActivate(App& app);

}  // namespace quillo
