// The main window's layout: the design bounds of every control, the resize rule that keeps the
// arrangement when the window is resized, and the activation that hides the window.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/app.h"
#include "core/list2_extent.h"
#include "platform/geometry.h"

namespace quillo {

// Outer size of the window at design, also its minimum outer size; the client area at design.
inline constexpr Size kMinimumOuterSize{596, 404};
inline constexpr Size kDesignClientSize{588, 370};

struct DesignBounds {
    std::string_view name;
    // Empty for a control of the client area; "GB" for the four controls inside the group box,
    // whose bounds are then in the group box's own coordinates.
    std::string_view parent;
    Rect bounds;  // left, top, right, bottom in client pixels at 100 % scaling
};

// Every control with a place in the window, in keyboard order (Image1 and Label1, which take
// no focus, at the end).
const std::array<DesignBounds, 22>& DesignLayout();

// The design bounds of one control, nothing for an unknown name.
std::optional<Rect> DesignBoundsOf(std::string_view name);

// The resize rule for a client area of `client`: each control's new bounds, in the order they
// are applied. Coordinates the rule does not name keep their design values.
struct PlacedControl {
    std::string_view name;
    Rect bounds;
};
std::array<PlacedControl, 18> ResizeLayout(Size client);

// The resize rule at a DPI: the client size in pixels is taken to design units, the rule decides
// there, and every control's bounds come back in pixels, the group box's four controls last
// (placed on the form by their offsets in the box). At 96 dpi this is ResizeLayout itself.
std::array<PlacedControl, 22> ScaledLayout(Size client, std::uint32_t dpi);

// OnResize: the resize rule (ScaledLayout at the window's DPI) from the window's client size, then
// (once the window has been activated) ImageRect and the picture's bitmap follow the picture's new
// size, then the selected symbol is drawn again.
void FormResize(App& app);

// OnActivate: the first activation after start-up sets Activated and hides the window.
void FormActivate(App& app);

}  // namespace quillo
