// Windows that each belong to one object of a form class: the object comes with WM_NCCREATE (the
// last parameter of CreateWindowExW), is kept in the window's GWLP_USERDATA, and takes every
// later message of that window through its Handle. A form names this procedure in its window
// class and makes it a friend. And the modal loop the dialogs share.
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

// The message loop of a modal dialog, shown over its disabled owner, until `open` turns false:
// the dialog's keys work (Tab, Enter, Esc), a WM_QUIT is posted again for the main loop; then the
// owner is enabled and active again before the dialog hides, so no other program takes the focus.
inline void RunModal(HWND dialog, HWND owner, const bool& open) {
    MSG msg{};
    while (open && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (open && msg.message == WM_QUIT) PostQuitMessage(static_cast<int>(msg.wParam));
    EnableWindow(owner, TRUE);
    ShowWindow(dialog, SW_HIDE);
    SetActiveWindow(owner);
}

}  // namespace quillo::win32
