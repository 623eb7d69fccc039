/*
 * Keeps a drawing in a memory bitmap and shows it in a child window. Win32Canvas draws into the
 * memory DC and invalidates the part of the window it touched; WM_PAINT later copies that part
 * from the bitmap. The window class must be registered before a Win32Picture is constructed, and
 * the constructor attaches the canvas to the DC before it makes the first bitmap.
 */
#include "win32/win32_picture.h"

#include <algorithm>

#include "win32/guard.h"

namespace quillo::win32 {

namespace {

constexpr wchar_t kClassName[] = L"QuilloPicture";

COLORREF ToColorRef(Color c) {
    return RGB(c.r, c.g, c.b);
}

}  // namespace

Win32Canvas::~Win32Canvas() {
    // No pen of ours may stay selected when it is deleted.
    if (dc_) SelectObject(dc_, GetStockObject(DC_PEN));
}

// The stock pen is selected before the list is cleared, because GDI does not delete a pen properly
// while it is selected. It draws one pixel wide, so a new width shows only after the next
// SetPenColor.
void Win32Canvas::SetPenWidth(int width) {
    if (width < 1) width = 1;
    if (width == pen_width_) return;
    SelectObject(dc_, GetStockObject(DC_PEN));
    pens_.clear();
    pen_width_ = width;
}

// At width 1 the stock pen is already selected, by the picture's constructor or by SetPenWidth,
// and only its colour changes. Wider pens are looked up by colour and made on first use.
void Win32Canvas::SetPenColor(Color c) {
    const COLORREF colour = ToColorRef(c);
    if (pen_width_ == 1) {
        // Stock DC pen: no GDI object is made per stroke.
        SetDCPenColor(dc_, colour);
        return;
    }
    for (const auto& pen : pens_) {
        if (pen.first == colour) {
            SelectObject(dc_, pen.second.get());
            return;
        }
    }
    pens_.emplace_back(colour, ScopedGdiObject<HPEN>(CreatePen(PS_SOLID, pen_width_, colour)));
    SelectObject(dc_, pens_.back().second.get());
}

void Win32Canvas::FillRect(const Rect& r) {
    RECT rc{r.left, r.top, r.right, r.bottom};
    // SetBrushColor only stores the colour; it reaches the DC here and in Ellipse.
    SetDCBrushColor(dc_, ToColorRef(brush_));
    ::FillRect(dc_, &rc, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    Changed(rc);
}

void Win32Canvas::Ellipse(const Rect& box) {
    SetDCBrushColor(dc_, ToColorRef(brush_));
    ::Ellipse(dc_, box.left, box.top, box.right, box.bottom);
    Changed({box.left - pen_width_, box.top - pen_width_, box.right + pen_width_,
             box.bottom + pen_width_});
}

void Win32Canvas::MoveTo(Point p) {
    position_ = p;
    MoveToEx(dc_, p.x, p.y, nullptr);
}

void Win32Canvas::LineTo(Point p) {
    ::LineTo(dc_, p.x, p.y);
    const int reach = pen_width_;  // a wide pen paints on both sides of the line
    // GDI leaves out a rectangle's right and bottom edges, hence the + 1. A line from (10, 20) to
    // (4, 30) at width 2 invalidates 2, 18, 13, 33.
    RECT area{std::min(position_.x, p.x) - reach, std::min(position_.y, p.y) - reach,
              std::max(position_.x, p.x) + reach + 1, std::max(position_.y, p.y) + reach + 1};
    position_ = p;
    Changed(area);
}

void Win32Canvas::Changed(const RECT& area) {
    InvalidateRect(window_, &area, FALSE);
}

void Win32Picture::RegisterClass(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // Without this style the window would never receive WM_LBUTTONDBLCLK.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &Win32Picture::WndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);
}

Win32Picture::Win32Picture(HWND parent, const Rect& bounds, int id) {
    hwnd_ = CreateWindowExW(0, kClassName, nullptr, WS_CHILD | WS_VISIBLE, bounds.left, bounds.top,
                            bounds.Width(), bounds.Height(), parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            GetModuleHandleW(nullptr), this);
    memory_dc_.emplace(ScopedWindowDC(hwnd_).get());
    const HDC dc = memory_dc_->get();
    // Stock objects: they stay selected until the DC is deleted.
    SelectObject(dc, GetStockObject(DC_PEN));
    SelectObject(dc, GetStockObject(DC_BRUSH));
    SetDCPenColor(dc, RGB(0, 0, 0));
    canvas_.Attach(dc, hwnd_);
    ResizeBitmap({bounds.Width(), bounds.Height()});
}

void Win32Picture::SetDpi(UINT dpi) {
    canvas_.SetPenWidth(DesignToPixels(1, dpi));
}

// The window is not destroyed here; clearing the pointer keeps its later messages away from the
// dead object.
Win32Picture::~Win32Picture() {
    if (hwnd_) SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
}

Size Win32Picture::ClientSize() const {
    RECT r{};
    GetClientRect(hwnd_, &r);
    return {r.right, r.bottom};
}

// A new size starts with a blank white bitmap, so the old drawing is lost and must be drawn again;
// the same size leaves it as it is.
void Win32Picture::ResizeBitmap(Size size) {
    if (size.width == bitmap_size_.width && size.height == bitmap_size_.height) return;
    const HDC dc = memory_dc_->get();
    // Made to match the window's DC: a new memory DC holds a monochrome bitmap, and one made to
    // match it would have no colours. A zero side becomes one pixel.
    HBITMAP fresh = CreateCompatibleBitmap(ScopedWindowDC(hwnd_).get(), std::max(size.width, 1),
                                           std::max(size.height, 1));
    // The first bitmap's selection gives the DC its own bitmap back at the end; later ones
    // replace the one selected, which is then deleted.
    if (bitmap_selection_) {
        SelectObject(dc, fresh);
    } else {
        bitmap_selection_.emplace(dc, fresh);
    }
    bitmap_.reset(fresh);
    bitmap_size_ = size;
    RECT all{0, 0, size.width, size.height};
    ::FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    InvalidateRect(hwnd_, nullptr, FALSE);
}

// The bitmap is painted at the client area's origin, so client coordinates are also bitmap
// coordinates.
Point Win32Picture::ScreenToPicture(Point screen) const {
    POINT p{screen.x, screen.y};
    ScreenToClient(hwnd_, &p);
    return {p.x, p.y};
}

LRESULT CALLBACK Win32Picture::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32Picture*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // While CreateWindowExW is still running hwnd_ is null, so the creation messages get default
    // handling and Handle never sees a half-built object.
    if (self && self->hwnd_ == hwnd) return self->Handle(msg, wp, lp);
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT Win32Picture::Handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: {
            ScopedPaint paint(hwnd_);
            const HDC dc = paint.dc();
            const RECT& r = paint.area();
            BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory_dc_->get(), r.left,
                   r.top, SRCCOPY);
            // Outside the bitmap the picture shows the window's face colour.
            RECT client;
            GetClientRect(hwnd_, &client);
            // With a bitmap 300 wide in a client area of 320, the strip from 300 to 320 is filled.
            if (client.right > bitmap_size_.width) {
                RECT right{bitmap_size_.width, 0, client.right, client.bottom};
                ::FillRect(dc, &right, GetSysColorBrush(COLOR_BTNFACE));
            }
            if (client.bottom > bitmap_size_.height) {
                RECT bottom{0, bitmap_size_.height, client.right, client.bottom};
                ::FillRect(dc, &bottom, GetSysColorBrush(COLOR_BTNFACE));
            }
            return 0;
        }
        case WM_ERASEBKGND:
            // Claims the background is erased: WM_PAINT covers the whole area, and erasing first
            // would flicker.
            return 1;
        case WM_LBUTTONDBLCLK:
            // Windows sends a button-up before and after this message, so a double click also
            // calls onMouseUp twice.
            if (onDblClick) Guarded(onDblClick);
            return 0;
        case WM_LBUTTONUP:
            if (onMouseUp) Guarded([&] { onMouseUp(MouseKey::Left); });
            return 0;
        case WM_RBUTTONUP:
            if (onMouseUp) Guarded([&] { onMouseUp(MouseKey::Right); });
            return 0;
        case WM_MBUTTONUP:
            if (onMouseUp) Guarded([&] { onMouseUp(MouseKey::Middle); });
            return 0;
        default:
            return DefWindowProcW(hwnd_, msg, wp, lp);
    }
}

}  // namespace quillo::win32
