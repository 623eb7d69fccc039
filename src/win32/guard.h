// Every event that arrives from Windows runs its handler through Guarded, which is Dispatch with
// the application's error box: an error that ends the handler shows there, and no exception
// crosses a window procedure.
#pragma once

#include <windows.h>

#include "core/dispatch.h"
#include "win32/win32_dialogs.h"

namespace quillo::win32 {

// The window that owns the error box (the main window once it exists).
inline HWND& ErrorOwner() {
    static HWND owner = nullptr;
    return owner;
}

template <typename Fn>
void Guarded(Fn&& handler) noexcept {
    Win32Dialogs dialogs(ErrorOwner());
    Dispatch(dialogs, std::forward<Fn>(handler));
}

}  // namespace quillo::win32
