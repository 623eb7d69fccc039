#include "win32/tray_icon.h"

#include "model/session_state.h"
#include "win32/wide_text.h"

namespace quillo::win32 {

Win32TrayIcon::Win32TrayIcon(HWND& window, HICON program_icon)
    : window_(window),
      program_icon_(program_icon),
      current_(program_icon),
      taskbar_created_(RegisterWindowMessageW(L"TaskbarCreated")) {}

Win32TrayIcon::~Win32TrayIcon() {
    Remove();
}

NOTIFYICONDATAW Win32TrayIcon::Record() {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window_;
    data.uID = 1;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kCallbackMessage;
    data.hIcon = current_;
    wcscpy_s(data.szTip, Widen(kProgramTitle).c_str());
    return data;
}

bool Win32TrayIcon::Add() {
    NOTIFYICONDATAW data = Record();
    // After a restart of the shell the icon is gone although it was added: add it again. A
    // busy shell can report a time-out for an icon that it added all the same; then the add
    // fails from then on, while a change of the icon is taken.
    const bool shown = Shell_NotifyIconW(NIM_ADD, &data) || Shell_NotifyIconW(NIM_MODIFY, &data);
    if (shown) added_ = true;
    return shown;
}

void Win32TrayIcon::Remove() {
    if (!added_) return;
    NOTIFYICONDATAW data = Record();
    Shell_NotifyIconW(NIM_DELETE, &data);
    added_ = false;
}

void Win32TrayIcon::SetImage(TrayIconImage image) {
    current_ = image == TrayIconImage::Question ? LoadIconW(nullptr, IDI_QUESTION) : program_icon_;
    if (!added_) return;  // shown when the icon is added (again)
    NOTIFYICONDATAW data = Record();
    Shell_NotifyIconW(NIM_MODIFY, &data);
}

void Win32TrayIcon::SetProgramIcon(HICON icon) {
    const bool showing_program = current_ == program_icon_;
    program_icon_ = icon;
    if (!showing_program || current_ == icon) return;
    current_ = icon;
    if (!added_) return;
    NOTIFYICONDATAW data = Record();
    Shell_NotifyIconW(NIM_MODIFY, &data);
}

}  // namespace quillo::win32
