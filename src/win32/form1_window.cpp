// TForm1 as the core's MainWindow: showing, hiding, caption, translucency, about box and close.
#include "win32/form1.h"

#include "shell/main_form_layout.h"
#include "win32/dpi.h"
#include "win32/guard.h"
#include "win32/resource.h"
#include "win32/wide_text.h"

namespace quillo::win32 {

std::uint32_t TForm1::Handle() const {
    // Window handles carry only 32 significant bits, even in a 64-bit process, so the narrowing
    // loses nothing.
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
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    return {r.right, r.bottom};
}

std::uint32_t TForm1::Dpi() const {
    return dpi_;
}

// Scales the design client size to dpi_ and adds the frame that the window's present styles call
// for, so the result depends on ApplyDpi having set dpi_.
SIZE TForm1::MinimumOuterSize() const {
    return OuterSizeForClient({DesignToPixels(kDesignClientSize.width, dpi_),
                               DesignToPixels(kDesignClientSize.height, dpi_)},
                              static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)),
                              static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)), dpi_);
}

void TForm1::ApplyDpi(UINT dpi) {
    dpi_ = dpi;
    // One font is kept for each DPI met. Going back to an earlier DPI reuses its font, and no
    // control is left holding a deleted one. If creation fails the entry stays empty, and the next
    // call tries again.
    ScopedGdiObject<HFONT>& font = fonts_[dpi];
    if (!font) font.reset(CreateWindowFont(dpi));
    font_ = font.get();
    for (const auto& control : by_name_) {
        SendMessageW(control.second, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    }
    SendMessageW(inline_editor_->Hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    label1_->FitText();
    tips_.SetDpi(dpi);
    image1_->SetDpi(dpi);
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(LoadProgramIcon(instance_, kMainIcon, true, dpi)));
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(LoadProgramIcon(instance_, kMainIcon, false, dpi)));
}

// Does nothing before the services exist, when loading fails, or when the handle is the one
// already in use.
void TForm1::RefreshTrayIcon() {
    if (!services_) return;
    HICON icon = LoadTrayIcon(instance_, kMainIcon);
    if (!icon || icon == icon_) return;
    icon_ = icon;
    services_->tray.SetProgramIcon(icon);
}

void TForm1::PlaceAtDpi() {
    const SIZE outer = MinimumOuterSize();
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &info);
    const RECT& m = info.rcMonitor;
    // The monitor's own origin is added because only the primary one starts at 0. On a monitor
    // from 1920 to 3840, a window 800 wide goes to 1920 + 560 = 2480.
    const int x = m.left + (m.right - m.left - outer.cx) / 2;
    const int y = m.top + (m.bottom - m.top - outer.cy) / 2;
    SetWindowPos(hwnd_, nullptr, x, y, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    // Called directly because SetWindowPos sends no WM_SIZE when the size stays the same.
    Guarded([&] { FormResize(*app_); });
    // Until its first activation the picture keeps the bitmap it has at start-up: its own size.
    image1_->ResizeBitmap(image1_->ClientSize());
}

void TForm1::SetCaption(const std::string& caption) {
    SetWindowTextW(hwnd_, Widen(caption).c_str());
}

// Changes the layered bit alone. A window that has just become layered is not drawn until its
// attributes are set, so SetAlpha has to follow.
void TForm1::SetLayered(bool layered) {
    LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE);
    style = layered ? (style | WS_EX_LAYERED) : (style & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
    SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, style);
}

// Takes effect only while the layered style is on; 0 is fully transparent and 255 opaque.
void TForm1::SetAlpha(std::uint8_t alpha) {
    SetLayeredWindowAttributes(hwnd_, 0, alpha, LWA_ALPHA);
}

void TForm1::ShowAbout(const std::string& heading, const std::string& mail_label,
                       const std::string& page_label) {
    about_->ShowModal(heading, mail_label, page_label);
}

void TForm1::ShowExcludedPrograms() {
    // Built at first use and kept; each later call shows the same dialog again.
    if (!excluded_) excluded_ = std::make_unique<TForm3>(instance_, hwnd_, *app_);
    excluded_->ShowModal();
}

void TForm1::Close() {
    // Sent, not posted: WM_CLOSE has been handled by the time this returns.
    SendMessageW(hwnd_, WM_CLOSE, 0, 0);
}

// The leading :: selects the Win32 function; without it the method would call itself. The process
// ends there, without unwinding the callers' stack.
void TForm1::ExitProcess() {
    ::ExitProcess(0);
}
}  // namespace quillo::win32
