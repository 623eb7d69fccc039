/*
 * Shows the program's modal message boxes; owner_ is a reference read at each call, so a box
 * follows whatever window handle it holds by then.
 */
#include "win32/win32_dialogs.h"

#include "win32/wide_text.h"

namespace quillo::win32 {

void Win32Dialogs::ShowError(const std::string& text) {
    MessageBoxW(owner_, Widen(text).c_str(), kApplicationTitle, MB_OK | MB_ICONERROR);
}

bool Win32Dialogs::Confirm(const std::string& caption, const std::string& question) {
    return MessageBoxW(owner_, Widen(question).c_str(), Widen(caption).c_str(),
                       MB_OKCANCEL | MB_ICONQUESTION) != IDCANCEL;
}

void Win32Dialogs::ShowScriptError(const std::string& text) {
    // With a null caption Windows titles the box with its own word for an error.
    MessageBoxW(owner_, Widen(text).c_str(), nullptr, MB_OK | MB_ICONERROR);
}

}  // namespace quillo::win32
