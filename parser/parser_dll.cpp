#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <utility>

#include "parser_api.h"
#include "run_script.h"
#include "script_queue.h"
#include "win32_executor.h"

namespace {

// Made once and never destroyed: the process ends with its thread still waiting.
quillo::script::ScriptQueue& Queue() {
    static auto* queue = new quillo::script::ScriptQueue;
    return *queue;
}

bool IsLeadByte(unsigned char byte) {
    return IsDBCSLeadByte(byte) != FALSE;
}

// A statement that fails while running: the caller has long had its answer, so the reason
// is shown here.
void ReportFailure(const std::string& reason) {
    OutputDebugStringA(("Quillo parser: " + reason + "\n").c_str());
    const std::wstring text = quillo::script::AnsiToWide(reason);
    MessageBoxW(nullptr, text.c_str(), L"Quillo",
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST);
}

}  // namespace

// The whole command is checked here and the answer given at once; its statements then run on
// the engine's own thread, after those of every command handed over before, so a `wait` or a
// slow start never holds up the caller's window.
extern "C" unsigned char ParseScript(const char* command) {
    try {
        if (command == nullptr) return 0;
        quillo::script::ParseResult parsed = quillo::script::ParseScript(command, IsLeadByte);
        if (!parsed.ok) {
            OutputDebugStringA(("Quillo parser: " + parsed.error + "\n").c_str());
            return 0;
        }
        Queue().Push([parsed = std::move(parsed)] {
            try {
                quillo::script::Win32Executor executor;
                std::string reason;
                if (!quillo::script::RunActions(parsed, executor, &reason)) ReportFailure(reason);
            } catch (...) {
                ReportFailure("The script command \"" + parsed.name + "\" stopped unexpectedly.");
            }
        });
        return 1;
    } catch (...) {
        return 0;
    }
}
