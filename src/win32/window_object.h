// Windows that each belong to one object of a form class: the object comes with WM_NCCREATE (the
// last parameter of CreateWindowExW), is kept in the window's GWLP_USERDATA, and takes every
// later message of that window through its Handle. A form names this procedure in its window
// class and makes it a friend.
#pragma once

#include <windows.h>

namespace quillo::win32 {

template <typename Form>
LRESULT CALLBACK FormWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self) {
        if (!self->hwnd_) self->hwnd_ = hwnd;
        if (self->hwnd_ == hwnd) return self->Handle(msg, wp, lp);
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace quillo::win32
