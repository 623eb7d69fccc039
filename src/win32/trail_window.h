// The trail window on Win32: a top-most, layered, colour-keyed popup over one monitor that the
// mouse goes through (WS_EX_TRANSPARENT) and that is never activated (WS_EX_NOACTIVATE), without
// a taskbar button (WS_EX_TOOLWINDOW). Everything painted in the key colour is not there at all,
// so only the line and the label show. Each update repaints the new segments' area only.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/system.h"
#include "win32/scoped_handle.h"

namespace quillo::win32 {

class Win32TrailOverlay : public TrailOverlay {
public:
    Win32TrailOverlay() = default;
    ~Win32TrailOverlay() override;
    Win32TrailOverlay(const Win32TrailOverlay&) = delete;
    Win32TrailOverlay& operator=(const Win32TrailOverlay&) = delete;

    void Show(const TrailFrame& frame) override;
    void Hide() override;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    bool EnsureWindow();
    // Places the window over the monitor of `at` and sizes the pens and font for its scale.
    void CoverMonitorOf(POINT at);
    void Paint(HDC dc, const RECT& area);
    // The label's box beside the last point, in screen pixels; empty without a label.
    RECT LabelRect() const;
    void Invalidate(RECT screen_rect);

    HWND hwnd_ = nullptr;
    bool visible_ = false;
    RECT monitor_{};  // the window's place, in screen pixels
    UINT dpi_ = 96;
    int line_width_ = 3;
    int edge_width_ = 5;
    std::vector<POINT> points_;  // screen pixels
    bool complete_ = false;
    std::wstring label_;
    SIZE label_size_{};  // of the text, in pixels
    RECT label_rect_{};  // where it was painted last, screen pixels
    ScopedGdiObject<HFONT> font_;
    ScopedGdiObject<HPEN> edge_pen_, open_pen_, complete_pen_;
};

}  // namespace quillo::win32
