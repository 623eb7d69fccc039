#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "parser_api.h"
#include "script_engine.h"
#include "script_queue.h"
#include "win32_executor.h"

namespace {

// Made once and never destroyed: the process ends with its thread still waiting.
quillo::script::ScriptQueue& Queue() {
    static auto* queue = new quillo::script::ScriptQueue;
    return *queue;
}

// The language of the messages, as the caller last set it (0 English, 1 Russian).
std::atomic<int> g_language_index{0};

// Commands come in the system's 8-bit code page: a double-byte one, or UTF-8 where Windows is
// set to keep its 8-bit text in UTF-8.
std::size_t AnsiCharacterSize(unsigned char first) {
    static const bool utf8 = GetACP() == CP_UTF8;
    if (utf8) return quillo::script::Utf8CharacterSize(first);
    return IsDBCSLeadByte(first) != FALSE ? 2 : 1;
}

std::wstring Utf8ToWide(const std::string& utf8) {
    std::wstring text(utf8.size(), L'\0');
    const int length =
        utf8.empty() ? 0
                     : MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                           &text[0], static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return text;
}

// A statement that fails while running: the caller has long had its answer, so the reason
// is shown here.
// The reason is UTF-8.
void ReportFailure(const std::string& reason) {
    OutputDebugStringA(("Quillo parser: " + reason + "\n").c_str());
    quillo::script::ShowEngineBox(Utf8ToWide(reason), MB_ICONERROR);
}

// A command refused because enough wait already: said in a box of its own thread, so the
// caller's window goes on at once. While one such notice is open, a further refusal adds none.
std::atomic<bool> g_notice_open{false};

void NoticeRefused(const std::string& reason) {
    OutputDebugStringA(("Quillo parser: " + reason + "\n").c_str());
    if (g_notice_open.exchange(true)) return;
    try {
        std::thread([text = Utf8ToWide(reason)] {
            quillo::script::ShowEngineBox(text, MB_ICONWARNING);
            g_notice_open.store(false);
        }).detach();
    } catch (...) {
        g_notice_open.store(false);  // no thread: the refusal goes unsaid, nothing else changes
    }
}

// The host of the engine on Windows: the system's code page, the Win32 executor, and boxes of
// the engine's own for what goes wrong after the caller has had its answer.
const quillo::script::EngineHost& Host() {
    using namespace quillo::script;
    static const EngineHost host{
        AnsiCharacterSize,
        AnsiToUtf8,
        [](int language) { return std::make_unique<Win32Executor>(language); },
        [](const std::string& reason) {
            OutputDebugStringA(("Quillo parser: " + reason + "\n").c_str());
        },
        ReportFailure,
        NoticeRefused,
    };
    return host;
}

}  // namespace

// The whole command is checked here and the answer given at once; its statements then run on
// the engine's own thread, after those of every command handed over before, so a `wait` or a
// slow start never holds up the caller's window.
extern "C" unsigned char ParseScript(const char* command) {
    try {
        // The messages of a command speak the language set when it was handed over.
        return quillo::script::HandOver(Queue(), command, g_language_index.load(), Host());
    } catch (...) {
        return 0;
    }
}

extern "C" void SetMessageLanguage(int language_index) {
    g_language_index.store(language_index);
}
