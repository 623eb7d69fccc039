// The program's message boxes on Windows: the error box, a confirmation and the script
// engine's refusal, owned by the main window once it exists.
#pragma once

#include <windows.h>

#include <string>

#include "platform/system.h"

namespace quillo::win32 {

// The caption of the program's own boxes.
inline constexpr wchar_t kApplicationTitle[] = L"Quillo";

class Win32Dialogs : public Dialogs {
public:
    explicit Win32Dialogs(HWND& owner) : owner_(owner) {}
    void ShowError(const std::string& text) override;
    bool Confirm(const std::string& caption, const std::string& question) override;
    void ShowScriptError(const std::string& text) override;
    void Beep() override { MessageBeep(MB_OK); }

private:
    HWND& owner_;
};

}  // namespace quillo::win32
