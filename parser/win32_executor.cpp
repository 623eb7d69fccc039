#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include "win32_executor.h"

#include "hookra/hook_protocol.h"

#include <climits>
#include <iterator>
#include <string>
#include <vector>

namespace quillo::script {
namespace {

// Collects keyboard input for one SendInput call, so the whole sequence is inserted at once and
// cannot interleave with the user's own typing. Every key carries the engine's tag: Quillo's
// hook then knows a Shift among them is not the user's.
class InputSequence {
public:
    void Key(WORD vk, bool extended, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = (extended ? KEYEVENTF_EXTENDEDKEY : 0u) | (up ? KEYEVENTF_KEYUP : 0u);
        input.ki.dwExtraInfo = hookproto::kScriptKeysTag;
        inputs_.push_back(input);
    }

    void Tap(WORD vk, bool extended) {
        Key(vk, extended, false);
        Key(vk, extended, true);
    }

    void Unicode(wchar_t unit) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = static_cast<WORD>(unit);
        input.ki.dwExtraInfo = hookproto::kScriptKeysTag;
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        inputs_.push_back(input);
        input.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        inputs_.push_back(input);
    }

    // Modifiers go down as Ctrl, Alt, Shift, Win and come up in reverse order.
    void Modifiers(unsigned modifiers, bool up) {
        struct Mod {
            unsigned bit;
            WORD vk;
            bool extended;
        };
        static const Mod kOrder[] = {
            {kCtrl, VK_CONTROL, false},
            {kAlt, VK_MENU, false},
            {kShift, VK_SHIFT, false},
            {kWin, VK_LWIN, true},
        };
        if (!up) {
            for (const Mod& m : kOrder) {
                if (modifiers & m.bit) Key(m.vk, m.extended, false);
            }
        } else {
            for (auto it = std::rbegin(kOrder); it != std::rend(kOrder); ++it) {
                if (modifiers & it->bit) Key(it->vk, it->extended, true);
            }
        }
    }

    // Inserts the whole sequence. When the system takes only part of it (another program's
    // input got in the way, or the desktop is locked), every key that went down is let up
    // again, so no modifier stays held; `failure` then says what happened.
    bool Send(std::string* failure, int language_index) {
        if (inputs_.empty()) return true;
        const UINT count = static_cast<UINT>(inputs_.size());
        const UINT sent = SendInput(count, inputs_.data(), static_cast<int>(sizeof(INPUT)));
        if (sent == count) return true;
        std::vector<INPUT> releases;
        for (UINT i = 0; i < sent; ++i) {
            const KEYBDINPUT& key = inputs_[i].ki;
            if ((key.dwFlags & KEYEVENTF_KEYUP) != 0) continue;
            bool released = false;
            for (UINT j = i + 1; j < sent && !released; ++j) {
                const KEYBDINPUT& later = inputs_[j].ki;
                released = (later.dwFlags & KEYEVENTF_KEYUP) != 0 && later.wVk == key.wVk &&
                           later.wScan == key.wScan;
            }
            if (released) continue;
            INPUT up = inputs_[i];
            up.ki.dwFlags |= KEYEVENTF_KEYUP;
            releases.insert(releases.begin(), up);  // the last pressed comes up first
        }
        if (!releases.empty()) {
            SendInput(static_cast<UINT>(releases.size()), releases.data(),
                      static_cast<int>(sizeof(INPUT)));
        }
        if (failure) {
            *failure = FailureText(MessageId::KeysCutShort, language_index,
                                   {std::to_string(sent), std::to_string(count)});
        }
        return false;
    }

private:
    std::vector<INPUT> inputs_;
};

// Keyboard layout of the window that receives the keys.
HKL ForegroundLayout() {
    const HWND window = GetForegroundWindow();
    return GetKeyboardLayout(window ? GetWindowThreadProcessId(window, nullptr) : 0);
}

// A character key: with modifiers held (a shortcut such as Ctrl+-) the key that produces the
// character on the current layout is pressed; without modifiers, or when no key produces it,
// the character is typed as Unicode (immune to layouts and dead keys).
void AddCharacter(InputSequence& seq, wchar_t ch, unsigned held, HKL layout) {
    if (held != kNoModifier) {
        const SHORT scan = VkKeyScanExW(ch, layout);
        if (scan != -1 && LOBYTE(scan) != 0xFF) {
            const BYTE shiftState = HIBYTE(scan);
            unsigned needed = kNoModifier;
            if (shiftState & 1) needed |= kShift;
            if (shiftState & 2) needed |= kCtrl;
            if (shiftState & 4) needed |= kAlt;
            needed &= ~held;
            seq.Modifiers(needed, false);
            seq.Tap(LOBYTE(scan), false);
            seq.Modifiers(needed, true);
            return;
        }
    }
    seq.Unicode(ch);
}

// Whether every byte sequence of the text is a character of the ANSI code page.
bool ValidAnsi(const std::string& text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return false;
    // Where the system keeps its 8-bit text in UTF-8, the check is asked of CP_UTF8 by name.
    static const UINT page = GetACP() == CP_UTF8 ? CP_UTF8 : CP_ACP;
    return text.empty() || MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, text.data(),
                                               static_cast<int>(text.size()), nullptr, 0) > 0;
}

}  // namespace

std::wstring AnsiToWide(const std::string& text) {
    if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) return std::wstring();
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, &wide[0], length);
    return wide;
}

std::string AnsiToUtf8(const std::string& text) {
    const std::wstring wide = AnsiToWide(text);
    if (wide.empty()) return std::string();
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return std::string();
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, &utf8[0], length, nullptr, nullptr);
    return utf8;
}

bool Win32Executor::Run(const std::string& program, const std::string& arguments) {
    // No application name: CreateProcessW takes the quoted program from the command line and
    // searches for it (application folder, current folder, system folders, PATH; ".exe" added).
    std::wstring commandLine = L"\"" + AnsiToWide(program) + L"\"";
    if (!arguments.empty()) commandLine += L" " + AnsiToWide(arguments);
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

namespace {

// The system's words for an error, in UTF-8 without the line break it ends with; empty when it
// has none.
std::string SystemErrorText(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0 || buffer == nullptr) return std::string();
    std::wstring text(buffer, length);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.pop_back();
    }
    if (text.empty()) return std::string();
    const int size = static_cast<int>(text.size());
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string utf8(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, &utf8[0], n, nullptr, nullptr);
    return utf8;
}

}  // namespace

bool ShowEngineBox(const std::wstring& text, unsigned icon) {
    return MessageBoxW(nullptr, text.c_str(), L"Quillo",
                       MB_OK | icon | MB_SETFOREGROUND | MB_TOPMOST) != 0;
}

bool Win32Executor::Open(const std::string& target) {
    failure_.clear();
    const std::wstring wide = AnsiToWide(target);
    // Shell verbs may use COM; initialise it for this call when the thread has not done so.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // The shell may hand the work to a handler that goes on after the call has returned (DDE,
    // a delegate): wait until it is done, for the apartment ends right after. No box of the
    // shell's own: it would come from this thread without an owner, hold the queue until it is
    // closed, and the engine's own box follows anyway with the reason.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpFile = wide.c_str();
    info.nShow = SW_SHOWNORMAL;
    const bool opened = ShellExecuteExW(&info) != FALSE;
    const DWORD error = opened ? ERROR_SUCCESS : GetLastError();
    if (SUCCEEDED(com)) CoUninitialize();
    if (!opened) failure_ = SystemErrorText(error);
    return opened;
}

bool Win32Executor::PressKeys(const std::vector<KeyStroke>& keys) {
    failure_.clear();
    InputSequence seq;
    const HKL layout = ForegroundLayout();
    for (const KeyStroke& key : keys) {
        seq.Modifiers(key.modifiers, false);
        const std::wstring characters =
            key.kind == KeyStroke::Kind::Character ? AnsiToWide(key.text) : std::wstring();
        if (key.kind == KeyStroke::Kind::Character &&
            (characters.size() != 1 || !ValidAnsi(key.text))) {
            failure_ =
                FailureText(MessageId::NotACharacter, language_index_, {AnsiToUtf8(key.text)});
            return false;
        }
        for (int i = 0; i < key.count; ++i) {
            if (key.kind == KeyStroke::Kind::VirtualKey) {
                seq.Tap(key.vk, key.extended);
            } else {
                for (wchar_t ch : characters) AddCharacter(seq, ch, key.modifiers, layout);
            }
        }
        seq.Modifiers(key.modifiers, true);
    }
    return seq.Send(&failure_, language_index_);
}

bool Win32Executor::TypeText(const std::string& text) {
    failure_.clear();
    const std::wstring wide = AnsiToWide(text);
    if (wide.empty()) return false;
    if (!ValidAnsi(text)) {
        failure_ = FailureText(MessageId::TextNotInCodePage, language_index_, {});
        return false;
    }
    InputSequence seq;
    for (wchar_t unit : wide) seq.Unicode(unit);
    return seq.Send(&failure_, language_index_);
}

bool Win32Executor::Window(WindowOp op) {
    const HWND window = GetForegroundWindow();
    if (window == nullptr) return false;
    // The foreground window usually belongs to another process: the asynchronous forms don't
    // wait for it, so a hung application cannot block the caller.
    constexpr UINT kZOrderOnly = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS;
    switch (op) {
        case WindowOp::Minimize:
            return ShowWindowAsync(window, SW_MINIMIZE) != FALSE;
        case WindowOp::Maximize:
            return ShowWindowAsync(window, SW_MAXIMIZE) != FALSE;
        case WindowOp::Restore:
            return ShowWindowAsync(window, SW_RESTORE) != FALSE;
        case WindowOp::Close:
            return PostMessageW(window, WM_CLOSE, 0, 0) != FALSE;
        case WindowOp::Topmost:
            return SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, kZOrderOnly) != FALSE;
        case WindowOp::NoTopmost:
            return SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, kZOrderOnly) != FALSE;
    }
    return false;
}

bool Win32Executor::Wait(unsigned milliseconds) {
    Sleep(milliseconds);
    return true;
}

bool Win32Executor::Message(const std::string& text) {
    return ShowEngineBox(AnsiToWide(text), MB_ICONINFORMATION);
}

}  // namespace quillo::script
