/*
 * Builds the Win32 services and gathers them into one Platform.
 */
#include "win32/services.h"

#include <utility>

namespace quillo::win32 {

// Members are built in the order the header declares them, so process is ready when settings asks
// it for the directory.
Win32Services::Win32Services(HWND& form, HWND& app_window, std::function<bool(MSG&)> pre_translate,
                             HICON icon)
    : pump(std::move(pre_translate)),
      dialogs(form),
      desktop(app_window),
      tray(form, icon),
      settings(store, code_page, process.ExecutableDir() + "gesture.ini") {}

Platform Win32Services::AsPlatform() {
    return Platform{cursor,    clock, pump, screen,  dialogs, shell, desktop,
                    autostart, hooks, tray, process, trail,   path};
}

}  // namespace quillo::win32
