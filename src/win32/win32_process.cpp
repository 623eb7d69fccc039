/*
 * Finds the executable, changes the current directory and asks for the system's version,
 * converting between wide text and std::string at the Windows calls.
 */
#include "win32/win32_process.h"

#include <windows.h>

#include "win32/wide_text.h"

namespace quillo::win32 {

std::wstring ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A result as long as the buffer means the path was cut off: 260 characters grow to 520
        // and the call is repeated.
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::string Win32Process::ExecutableDir() {
    std::wstring path = ExecutablePath();
    // Keeps the final backslash: C:\Apps\Quillo.exe gives C:\Apps\.
    path.resize(path.find_last_of(L'\\') + 1);
    return Narrow(path);
}

void Win32Process::ChangeDirectory(const std::string& dir) {
    SetCurrentDirectoryW(Widen(dir).c_str());
}

std::int32_t Win32Process::SystemMajorVersion() {
    // GetVersionEx reports what the manifest admits to; the kernel's own call tells the truth.
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (HMODULE ntdll = GetModuleHandleW(L"ntdll.dll")) {
        auto fn = reinterpret_cast<RtlGetVersionFn>(
            reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
        if (fn && fn(&info) == 0) return static_cast<std::int32_t>(info.dwMajorVersion);
    }
    // Zero means the version could not be read.
    return 0;
}

}  // namespace quillo::win32
