// Every event that arrives from Windows runs its handler through Guarded: an error that ends
// the handler shows in the application's error box, and no exception crosses a window procedure.
#pragma once

#include <windows.h>

#include <exception>

#include "platform/framework_error.h"
#include "win32/wide_text.h"

namespace quillo::win32 {

// The window that owns the error box (the main window once it exists).
inline HWND& ErrorOwner() {
    static HWND owner = nullptr;
    return owner;
}

template <typename Fn>
void Guarded(Fn&& handler) noexcept {
    try {
        handler();
    } catch (const FrameworkError& e) {
        if (e.Quiet()) return;
        MessageBoxW(ErrorOwner(), Widen(e.what()).c_str(), L"Quillo", MB_OK | MB_ICONERROR);
    } catch (const std::exception& e) {
        MessageBoxW(ErrorOwner(), Widen(e.what()).c_str(), L"Quillo", MB_OK | MB_ICONERROR);
    }
}

}  // namespace quillo::win32
