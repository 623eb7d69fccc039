// The trail window on Win32: a top-most, layered, colour-keyed popup that the mouse goes through
// (WS_EX_TRANSPARENT) and that is never activated (WS_EX_NOACTIVATE), without a taskbar button
// (WS_EX_TOOLWINDOW). Everything painted in the key colour is not there at all, so only the line
// and the label show. The window covers what the stroke has reached on its monitor, with a
// margin, and grows in steps as the stroke goes on: a window over the whole monitor would cost a
// surface of the monitor's size (33 MB at 3840 x 2160) and, with some compositors, a look at all
// of it on every update. Each update repaints the new segments' area only.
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
    // Takes the monitor of `at` for the stroke and sizes the pens and font for its scale.
    void BeginOnMonitorOf(POINT at);
    // Grows the window, within the monitor, until it holds `need` (screen pixels); true when it
    // moved, and so must be painted anew.
    bool Cover(const RECT& need);
    void Paint(HDC dc, const RECT& area);
    // The label's box beside the last point, in screen pixels; empty without a label.
    RECT LabelRect() const;

    HWND hwnd_ = nullptr;
    bool visible_ = false;
    RECT monitor_{};  // the stroke's monitor, in screen pixels
    RECT window_{};   // the window's place, in screen pixels
    UINT dpi_ = 96;
    int line_width_ = 3;
    int edge_width_ = 5;
    std::vector<POINT> points_;  // screen pixels
    bool complete_ = false;
    std::string label_text_;  // as handed over
    std::wstring label_;
    SIZE label_size_{};  // of the text, in pixels
    RECT label_rect_{};  // where it was painted last, screen pixels
    ScopedGdiObject<HFONT> font_;
    ScopedGdiObject<HPEN> edge_pen_, open_pen_, complete_pen_;
};

}  // namespace quillo::win32
