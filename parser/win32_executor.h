// Carries script actions out on Windows: SendInput, CreateProcessW, ShellExecuteW, window
// commands on the foreground window, Sleep and MessageBoxW.
#pragma once

#include <string>
#include <vector>

#include "script_executor.h"
#include "script_messages.h"

namespace quillo::script {

// Converts text of the ANSI code page to UTF-16 (MultiByteToWideChar with CP_ACP).
std::wstring AnsiToWide(const std::string& text);
// Converts text of the ANSI code page to UTF-8.
std::string AnsiToUtf8(const std::string& text);

// Shows a message box of the engine, titled "Quillo", with `icon` (MB_ICONERROR, ...). It has
// no owner (the engine's thread has no window), so it is made topmost and brought to the
// foreground: a box behind other windows would leave its command waiting unseen. False when
// no box could be shown.
bool ShowEngineBox(const std::wstring& text, unsigned icon);

class Win32Executor : public ScriptExecutor {
public:
    // Failures are worded in the language of that index (1 Russian, else English).
    explicit Win32Executor(int language_index = 0) : language_index_(language_index) {}

    bool Run(const std::string& program, const std::string& arguments) override;
    bool Open(const std::string& target) override;
    bool PressKeys(const std::vector<KeyStroke>& keys) override;
    bool TypeText(const std::string& text) override;
    bool Window(WindowOp op) override;
    bool Wait(unsigned milliseconds) override;
    bool Message(const std::string& text) override;
    std::string LastFailure() const override { return failure_; }

private:
    int language_index_;
    std::string failure_;
};

}  // namespace quillo::script
