// The program's icon in the notification area.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include "platform/system.h"

namespace quillo::win32 {

// The notification-area icon of `window`. It knows whether it is added: Remove and the
// destructor take it away only then, and when the shell restarts (the "TaskbarCreated"
// broadcast, which IsTaskbarCreated recognises) Add puts it back.
class Win32TrayIcon : public TrayIcon {
public:
    static constexpr UINT kCallbackMessage = WM_USER + 2;
    Win32TrayIcon(HWND& window, HICON program_icon);
    ~Win32TrayIcon() override;
    Win32TrayIcon(const Win32TrayIcon&) = delete;
    Win32TrayIcon& operator=(const Win32TrayIcon&) = delete;

    bool Add() override;
    void Remove() override;
    void SetImage(TrayIconImage image) override;
    // The program's icon at another size, after the scale changed; shown at once where the
    // program's icon is shown.
    void SetProgramIcon(HICON icon);
    // True for the message the shell broadcasts to every top-level window when it starts.
    bool IsTaskbarCreated(UINT msg) const {
        return taskbar_created_ != 0 && msg == taskbar_created_;
    }

private:
    NOTIFYICONDATAW Record();
    HWND& window_;
    HICON program_icon_;
    HICON current_;
    UINT taskbar_created_;
    bool added_ = false;
};

}  // namespace quillo::win32
