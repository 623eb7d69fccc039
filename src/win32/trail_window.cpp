#include "win32/trail_window.h"

#include <algorithm>

#include "hookra/monitor_dpi.h"
#include "win32/dpi.h"
#include "win32/wide_text.h"

namespace quillo::win32 {

namespace {

constexpr wchar_t kClassName[] = L"QuilloTrail";
// Painted in this colour, the window is not there: neither seen nor hit.
constexpr COLORREF kKey = RGB(255, 0, 255);
// A thin light edge around a coloured line reads on dark and light backgrounds alike; grey
// while no symbol would fire, blue once one would.
constexpr COLORREF kEdge = RGB(255, 255, 255);
constexpr COLORREF kOpen = RGB(128, 128, 128);
constexpr COLORREF kComplete = RGB(0, 110, 220);
constexpr COLORREF kLabelBack = RGB(32, 32, 32);
constexpr COLORREF kLabelText = RGB(255, 255, 255);
// At 96 dpi: the line's width, the edge on each side, the label's offset from the pointer and
// its margin around the text.
constexpr int kLineWidth = 3, kEdge96 = 1, kLabelOffset = 16, kLabelMargin = 4;
// How far past what it must hold the window grows at once, at 96 dpi.
constexpr int kGrowth = 160;

int Scaled(int value, UINT dpi) {
    return std::max(1, MulDiv(value, static_cast<int>(dpi), 96));
}

RECT Union(const RECT& a, const RECT& b) {
    if (IsRectEmpty(&a)) return b;
    if (IsRectEmpty(&b)) return a;
    RECT r;
    UnionRect(&r, &a, &b);
    return r;
}

}  // namespace

Win32TrailOverlay::~Win32TrailOverlay() {
    if (hwnd_) DestroyWindow(hwnd_);
}

bool Win32TrailOverlay::EnsureWindow() {
    if (hwnd_) return true;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = nullptr;  // the window never has the mouse
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);  // fails harmlessly when registered already
    hwnd_ = CreateWindowExW(
        WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST,
        kClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, this);
    if (!hwnd_) return false;
    SetLayeredWindowAttributes(hwnd_, kKey, 255, LWA_COLORKEY);
    return true;
}

LRESULT CALLBACK Win32TrailOverlay::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32TrailOverlay*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT fills what it repaints
        case WM_DPICHANGED:
            return 0;  // the window stays where it was put, at the scale it measured
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            if (self) self->Paint(dc, ps.rcPaint);
            EndPaint(hwnd, &ps);
            return 0;
        }
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

void Win32TrailOverlay::BeginOnMonitorOf(POINT at) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &info);
    monitor_ = info.rcMonitor;
    window_ = RECT{};
    const UINT dpi = hookra::MonitorDpiAt(at);
    if (dpi != dpi_ || !font_) {
        dpi_ = dpi;
        line_width_ = Scaled(kLineWidth, dpi);
        edge_width_ = line_width_ + 2 * Scaled(kEdge96, dpi);
        edge_pen_.reset(CreatePen(PS_SOLID, edge_width_, kEdge));
        open_pen_.reset(CreatePen(PS_SOLID, line_width_, kOpen));
        complete_pen_.reset(CreatePen(PS_SOLID, line_width_, kComplete));
        font_.reset(CreateWindowFont(dpi));
        label_text_.clear();  // measured again with the new font
    }
}

bool Win32TrailOverlay::Cover(const RECT& need) {
    RECT inside;
    if (!IntersectRect(&inside, &need, &monitor_)) return false;  // off the monitor: not drawn
    RECT held;
    if (visible_ && IntersectRect(&held, &inside, &window_) && EqualRect(&held, &inside)) {
        return false;
    }
    RECT grown = Union(visible_ ? window_ : RECT{}, inside);
    const int growth = Scaled(kGrowth, dpi_);
    InflateRect(&grown, growth, growth);
    IntersectRect(&window_, &grown, &monitor_);
    // A window shown or resized has no picture of its own yet (what the last stroke left, or
    // nothing): it is fully transparent until it is painted, so that no stale trail or dark
    // area flashes up.
    SetLayeredWindowAttributes(hwnd_, kKey, 0, LWA_COLORKEY | LWA_ALPHA);
    // Above every other top-most window, without taking the activation.
    SetWindowPos(hwnd_, HWND_TOPMOST, window_.left, window_.top, window_.right - window_.left,
                 window_.bottom - window_.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    visible_ = true;
    InvalidateRect(hwnd_, nullptr, FALSE);
    UpdateWindow(hwnd_);
    SetLayeredWindowAttributes(hwnd_, kKey, 255, LWA_COLORKEY);
    return true;
}

RECT Win32TrailOverlay::LabelRect() const {
    if (label_.empty() || points_.empty()) return RECT{};
    const int offset = Scaled(kLabelOffset, dpi_), margin = Scaled(kLabelMargin, dpi_);
    const int w = label_size_.cx + 2 * margin, h = label_size_.cy + 2 * margin;
    const POINT at = points_.back();
    // Below and to the right of the pointer; on the other side where the monitor ends.
    int left = at.x + offset, top = at.y + offset;
    if (left + w > monitor_.right) left = at.x - offset - w;
    if (top + h > monitor_.bottom) top = at.y - offset - h;
    left = std::max<int>(left, monitor_.left);
    top = std::max<int>(top, monitor_.top);
    return RECT{left, top, left + w, top + h};
}

void Win32TrailOverlay::Show(const TrailFrame& frame) {
    if (frame.count == 0 || !EnsureWindow()) return;
    bool redraw_all = frame.drawn == 0 || !visible_ || frame.drawn > points_.size();
    if (!visible_) BeginOnMonitorOf(POINT{frame.points[0].x, frame.points[0].y});

    // The segments to paint: from the last point drawn on.
    const std::size_t first = redraw_all ? 0 : frame.drawn - 1;
    points_.resize(first);
    RECT dirty{};
    for (std::size_t i = first; i < frame.count; ++i) {
        const POINT p{frame.points[i].x, frame.points[i].y};
        points_.push_back(p);
        const int r = edge_width_ / 2 + 1;
        dirty = Union(dirty, RECT{p.x - r, p.y - r, p.x + r + 1, p.y + r + 1});
    }
    complete_ = frame.complete;

    if (frame.label != label_text_) {
        label_text_.assign(frame.label.data(), frame.label.size());
        label_ = Widen(label_text_);
        label_size_ = SIZE{};
        if (!label_.empty()) {
            HDC dc = GetDC(hwnd_);
            HGDIOBJ old = SelectObject(dc, font_.get());
            GetTextExtentPoint32W(dc, label_.c_str(), static_cast<int>(label_.size()),
                                  &label_size_);
            SelectObject(dc, old);
            ReleaseDC(hwnd_, dc);
        }
    }
    // The label moves with the pointer: its old place is cleared, its new one painted.
    const RECT label_rect = LabelRect();
    if (!EqualRect(&label_rect, &label_rect_)) {
        dirty = Union(dirty, Union(label_rect_, label_rect));
        label_rect_ = label_rect;
    }
    // The new segments and the label must lie inside the window; a window that grew to hold them
    // has been painted anew.
    RECT need = dirty;
    if (redraw_all) {
        for (const POINT& p : points_) {
            need = Union(need, RECT{p.x - edge_width_, p.y - edge_width_, p.x + edge_width_ + 1,
                                    p.y + edge_width_ + 1});
        }
        need = Union(need, label_rect_);
    }
    if (Cover(need)) return;
    if (!visible_) return;  // nothing of it on the monitor yet

    if (redraw_all) {
        // Painted now, on this pass, not when the queue happens to be empty.
        InvalidateRect(hwnd_, nullptr, FALSE);
        UpdateWindow(hwnd_);
    } else if (!IsRectEmpty(&dirty)) {
        // The new segments straight into the window, clipped to their area: no update region
        // and no WM_PAINT for each pass. The window keeps what is drawn (a layered window has a
        // surface of its own), and WM_PAINT paints it all when it is needed.
        OffsetRect(&dirty, -window_.left, -window_.top);
        HDC dc = GetDC(hwnd_);
        if (dc) {
            IntersectClipRect(dc, dirty.left, dirty.top, dirty.right, dirty.bottom);
            Paint(dc, dirty);
            ReleaseDC(hwnd_, dc);
        }
    }
}

void Win32TrailOverlay::Hide() {
    if (hwnd_ && visible_) ShowWindow(hwnd_, SW_HIDE);
    visible_ = false;
    points_.clear();
    label_.clear();
    label_text_.clear();
    label_rect_ = RECT{};
}

void Win32TrailOverlay::Paint(HDC dc, const RECT& area) {
    HBRUSH key = CreateSolidBrush(kKey);
    FillRect(dc, &area, key);
    DeleteObject(key);
    if (points_.empty()) return;

    // Drawn in screen pixels. Only the runs of segments that reach the area are drawn: a wide
    // pen's outline costs each segment, and a pass repaints just the newest one or two.
    POINT old_origin;
    SetViewportOrgEx(dc, -window_.left, -window_.top, &old_origin);
    RECT reach = area;
    OffsetRect(&reach, window_.left, window_.top);
    InflateRect(&reach, edge_width_, edge_width_);
    auto touches = [&](const POINT& a, const POINT& b) {
        return std::max(a.x, b.x) >= reach.left && std::min(a.x, b.x) < reach.right &&
               std::max(a.y, b.y) >= reach.top && std::min(a.y, b.y) < reach.bottom;
    };
    const std::size_t n = points_.size();
    for (HPEN pen : {edge_pen_.get(), complete_ ? complete_pen_.get() : open_pen_.get()}) {
        HGDIOBJ old_pen = SelectObject(dc, pen);
        if (n == 1) {
            MoveToEx(dc, points_[0].x, points_[0].y, nullptr);
            LineTo(dc, points_[0].x + 1, points_[0].y);
        }
        std::size_t i = 1;
        while (i < n) {
            if (!touches(points_[i - 1], points_[i])) {
                ++i;
                continue;
            }
            const std::size_t first = i - 1;
            while (i < n && touches(points_[i - 1], points_[i])) ++i;
            Polyline(dc, &points_[first], static_cast<int>(i - first));
        }
        SelectObject(dc, old_pen);
    }

    if (!label_.empty()) {
        HBRUSH back = CreateSolidBrush(kLabelBack);
        FillRect(dc, &label_rect_, back);
        DeleteObject(back);
        HGDIOBJ old_font = SelectObject(dc, font_.get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, kLabelText);
        RECT text = label_rect_;
        DrawTextW(dc, label_.c_str(), static_cast<int>(label_.size()), &text,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, old_font);
    }
    SetViewportOrgEx(dc, old_origin.x, old_origin.y, nullptr);
}

}  // namespace quillo::win32
