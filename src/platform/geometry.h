// Plain geometry shared by the core and both platform implementations.
#pragma once

#include <cstdint>

namespace quillo {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(Point a, Point b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(Point a, Point b) { return !(a == b); }
};

struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    friend bool operator==(const Rect& a, const Rect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

// Display scale. Sizes the program keeps (the layout, the picture's start point and scale, the
// stroke step) are in design units: pixels at 96 dots per inch, 100 % scaling. They become
// device pixels only where they meet the screen, at the DPI of the window or monitor concerned.
inline constexpr std::uint32_t kDesignDpi = 96;

// Design units to pixels at `dpi`, to the nearest pixel (halves away from zero); the identity
// at 96 dpi.
constexpr std::int32_t DesignToPixels(std::int32_t units, std::uint32_t dpi) {
    const std::int64_t scaled = static_cast<std::int64_t>(units) * dpi;
    const std::int64_t half = kDesignDpi / 2;
    return static_cast<std::int32_t>(scaled >= 0 ? (scaled + half) / kDesignDpi
                                                 : -((-scaled + half) / kDesignDpi));
}

// Pixels at `dpi` back to design units, to the nearest unit; DesignToPixels undone wherever
// dpi is 96 or more.
constexpr std::int32_t PixelsToDesign(std::int32_t pixels, std::uint32_t dpi) {
    if (dpi == 0) return pixels;
    const std::int64_t scaled = static_cast<std::int64_t>(pixels) * kDesignDpi;
    const std::int64_t half = dpi / 2;
    return static_cast<std::int32_t>(scaled >= 0 ? (scaled + half) / dpi
                                                 : -((-scaled + half) / dpi));
}

// Each edge on its own, so controls that touch in design units touch in pixels too.
constexpr Rect DesignToPixels(const Rect& r, std::uint32_t dpi) {
    return {DesignToPixels(r.left, dpi), DesignToPixels(r.top, dpi), DesignToPixels(r.right, dpi),
            DesignToPixels(r.bottom, dpi)};
}

constexpr Size PixelsToDesign(Size s, std::uint32_t dpi) {
    return {PixelsToDesign(s.width, dpi), PixelsToDesign(s.height, dpi)};
}

}  // namespace quillo
