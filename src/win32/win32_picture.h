// The symbol view: a child window showing a bitmap that the core draws on through Canvas.
#pragma once

#include <windows.h>

#include <optional>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "win32/scoped_handle.h"

namespace quillo::win32 {

class Win32Canvas : public Canvas {
public:
    Win32Canvas() = default;
    ~Win32Canvas() override;
    Win32Canvas(const Win32Canvas&) = delete;
    Win32Canvas& operator=(const Win32Canvas&) = delete;
    void Attach(HDC dc, HWND window) {
        dc_ = dc;
        window_ = window;
    }
    // The width of every line in pixels: one design pixel at the window's DPI.
    void SetPenWidth(int width);
    void SetPenColor(Color c) override;
    void SetBrushColor(Color c) override { brush_ = c; }
    void FillRect(const Rect& r) override;
    void Ellipse(const Rect& box) override;
    void MoveTo(Point p) override;
    void LineTo(Point p) override;

private:
    void Changed(const RECT& area);
    HDC dc_ = nullptr;
    HWND window_ = nullptr;
    Color brush_ = kWhite;
    Point position_;
    int pen_width_ = 1;
    // Wider than one pixel the DC pen cannot draw: one pen per colour, made once per width.
    std::vector<std::pair<COLORREF, ScopedGdiObject<HPEN>>> pens_;
};

class Win32Picture : public Picture {
public:
    static void RegisterClass(HINSTANCE instance);
    // Creates the child window with a bitmap of its own size.
    Win32Picture(HWND parent, const Rect& bounds, int id);
    ~Win32Picture() override;
    Win32Picture(const Win32Picture&) = delete;
    Win32Picture& operator=(const Win32Picture&) = delete;

    Canvas& GetCanvas() override { return canvas_; }
    Size ClientSize() const override;
    void ResizeBitmap(Size size) override;
    Point ScreenToPicture(Point screen) const override;
    HWND Hwnd() const { return hwnd_; }
    // The window's DPI, for the width of the lines drawn.
    void SetDpi(UINT dpi);

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);

    HWND hwnd_ = nullptr;
    // Declared in this order so the bitmap is deselected before it is deleted, and the DC last.
    std::optional<ScopedMemoryDC> memory_dc_;
    ScopedGdiObject<HBITMAP> bitmap_;
    std::optional<ScopedSelect> bitmap_selection_;
    Size bitmap_size_;
    Win32Canvas canvas_;
};

}  // namespace quillo::win32
