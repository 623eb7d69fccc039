// The Win32 services behind the platform interfaces, built in one place: the main window owns
// one Win32Services and hands AsPlatform() and the settings file to its App.
#pragma once

#include <windows.h>

#include <functional>

#include "platform/system.h"
#include "storage/settings_file.h"
#include "win32/win32_storage.h"
#include "win32/tray_icon.h"
#include "win32/trail_window.h"
#include "win32/win32_autostart.h"
#include "win32/win32_desktop.h"
#include "win32/win32_dialogs.h"
#include "win32/win32_hook_library.h"
#include "win32/win32_message_pump.h"
#include "win32/win32_process.h"
#include "win32/win32_screen.h"
#include "win32/win32_shell.h"

namespace quillo::win32 {

struct Win32Services {
    // `form` and `app_window` are the handles of the main window and of the hidden window that
    // stands for the program, filled in once they exist; `pre_translate` sees every message the
    // nested pump takes; `icon` is the program's icon for the tray.
    Win32Services(HWND& form, HWND& app_window, std::function<bool(MSG&)> pre_translate,
                  HICON icon);
    Win32Services(const Win32Services&) = delete;
    Win32Services& operator=(const Win32Services&) = delete;

    Platform AsPlatform();

    Win32Cursor cursor;
    Win32Clock clock;
    Win32MessagePump pump;
    Win32Screen screen;
    Win32Dialogs dialogs;
    Win32Shell shell;
    Win32Desktop desktop;
    Win32Autostart autostart;
    Win32HookLibrary hooks;
    Win32PointerPath path{hooks};
    Win32TrayIcon tray;
    Win32Process process;
    Win32TrailOverlay trail;
    Win32FileStore store;
    AnsiCodePage code_page;
    // gesture.ini beside the executable.
    SettingsFile settings;
};

}  // namespace quillo::win32
