// TForm1 as the core's MainWindow: showing, hiding, caption, translucency, about box and close.
#include "win32/form1.h"

#include "win32/wide_text.h"

namespace quillo::win32 {

std::uint32_t TForm1::Handle() const {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(hwnd_));
}

bool TForm1::IsVisible() const {
    return IsWindowVisible(hwnd_) != FALSE;
}

void TForm1::ShowMainWindow() {
    ShowWindow(hwnd_, SW_SHOW);
    ShowWindow(app_window_, SW_HIDE);  // the program's button is the form's own
}

void TForm1::HideMainWindow() {
    ShowWindow(hwnd_, SW_HIDE);
    ShowWindow(app_window_, SW_HIDE);
}

void TForm1::BringToForeground() {
    SetForegroundWindow(hwnd_);
}

Size TForm1::ClientSize() const {
    RECT r{};
    GetClientRect(hwnd_, &r);
    return {r.right, r.bottom};
}

void TForm1::SetCaption(const std::string& caption) {
    SetWindowTextW(hwnd_, Widen(caption).c_str());
}

void TForm1::SetLayered(bool layered) {
    LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE);
    style = layered ? (style | WS_EX_LAYERED) : (style & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
    SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, style);
}

void TForm1::SetAlpha(std::uint8_t alpha) {
    SetLayeredWindowAttributes(hwnd_, 0, alpha, LWA_ALPHA);
}

void TForm1::ShowAbout(const std::string& heading, const std::string& mail_label,
                       const std::string& page_label) {
    about_->ShowModal(heading, mail_label, page_label);
}

void TForm1::Close() {
    SendMessageW(hwnd_, WM_CLOSE, 0, 0);
}

void TForm1::ExitProcess() {
    ::ExitProcess(0);
}
}  // namespace quillo::win32
