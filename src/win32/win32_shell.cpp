#include "win32/win32_shell.h"

#include <windows.h>
#include <shellapi.h>

#include <optional>

#include "core/texts.h"
#include "parser/parser_api.h"
#include "win32/wide_text.h"
#include "win32/win32_dialogs.h"

namespace quillo::win32 {

void Win32Shell::Open(const std::string& file, const std::string& dir) {
    ShellExecuteW(nullptr, nullptr, Widen(file).c_str(), nullptr,
                  dir.empty() ? nullptr : Widen(dir).c_str(), SW_SHOWNORMAL);
}

bool Win32Shell::ParseScript(const std::string& command, int language_index) {
    // The engine takes the system's 8-bit code page. A statement with a character it cannot
    // hold would run as something else (keys or text the user never wrote): the command is
    // refused here, naming that statement, and nothing of it runs.
    if (std::optional<std::string> ansi = ToCodePageExactly(CP_ACP, Widen(command))) {
        // The engine words its messages in the program's language when it can be told so.
        static const auto set_language =
            reinterpret_cast<SetMessageLanguageFunction>(reinterpret_cast<void (*)()>(
                GetProcAddress(GetModuleHandleW(L"parser.dll"), "SetMessageLanguage")));
        if (set_language) set_language(language_index);
        return ::ParseScript(ansi->c_str()) != 0;
    }
    std::string statement = command;
    for (std::size_t start = 0; start <= command.size();) {
        std::size_t end = command.find(",,", start);
        if (end == std::string::npos) end = command.size();
        const std::string field = command.substr(start, end - start);
        if (!ToCodePageExactly(CP_ACP, Widen(field))) {
            statement = field;
            break;
        }
        start = end + 2;
    }
    const std::string text =
        "\"" + statement + "\" " + Text(TextId::ScriptNotInCodePage, language_index);
    MessageBoxW(nullptr, Widen(text).c_str(), kApplicationTitle,
                MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
    return true;  // reported here in full; the engine's "Parse error!" would mislead
}

}  // namespace quillo::win32
