// Loads the real parser.dll and checks that a script runs a program and that a bad script is
// refused without running anything. Run under Wine by wine-check.sh.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string>

#include "parser_api.h"

namespace {

int g_failures = 0;

void Check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    std::fflush(stdout);
    if (!ok) ++g_failures;
}

std::wstring ExeFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    const std::size_t slash = folder.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
}

// Reads the file if it exists (shared, since the writer may still hold it open).
bool ReadFile(const std::wstring& path, std::string& content) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char buffer[256];
    DWORD read = 0;
    const BOOL ok = ::ReadFile(file, buffer, sizeof buffer, &read, nullptr);
    CloseHandle(file);
    if (!ok) return false;
    content.assign(buffer, read);
    return true;
}

// Polls until the file holds text starting with `start`, or the time is up.
bool WaitForFile(const std::wstring& path, const std::string& start, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    do {
        std::string content;
        if (ReadFile(path, content) && content.compare(0, start.size(), start) == 0) return true;
        Sleep(50);
    } while (GetTickCount64() < deadline);
    return false;
}

void DeleteWithRetry(const std::wstring& path) {
    for (int i = 0; i < 40 && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; ++i) {
        if (DeleteFileW(path.c_str())) return;
        Sleep(50);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const HMODULE dll =
        argc > 1 ? LoadLibraryA(argv[1]) : LoadLibraryW((ExeFolder() + L"parser.dll").c_str());
    if (dll == nullptr) {
        std::printf("FAILED: cannot load parser.dll (error %lu)\n", GetLastError());
        return 1;
    }
    const FARPROC proc = GetProcAddress(dll, "ParseScript");
    Check(proc != nullptr, "parser.dll exports ParseScript");
    if (proc == nullptr) return 1;
    const auto parse = reinterpret_cast<ParseScriptFunction>(reinterpret_cast<void (*)()>(proc));
    // Quillo looks it up by name to word the engine's messages in its language.
    Check(GetProcAddress(dll, "SetMessageLanguage") != nullptr,
          "parser.dll exports SetMessageLanguage");

    // Work in a fresh temporary folder: the started program inherits it as current folder.
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"quillo-parser-check-" +
                                std::to_wstring(GetCurrentProcessId()) + L"-" +
                                std::to_wstring(GetTickCount64());
    if (!CreateDirectoryW(folder.c_str(), nullptr) || !SetCurrentDirectoryW(folder.c_str())) {
        std::printf("FAILED: cannot create the temporary folder (error %lu)\n", GetLastError());
        return 1;
    }
    const std::wstring marker = folder + L"\\marker.txt";
    const std::wstring never = folder + L"\\never.txt";

    Check(parse("*Marker,,run cmd.exe /c echo ok> marker.txt") == 1, "run script returns 1");
    Check(WaitForFile(marker, "ok", 5000), "the started program writes marker.txt");

    Check(parse("*Bad,,frobnicate x") == 0, "unknown verb returns 0");
    Check(parse(nullptr) == 0, "null command returns 0");
    Check(parse("*Bad,,run cmd.exe /c echo no> never.txt,,frobnicate x") == 0,
          "script with a bad statement returns 0");
    Check(!WaitForFile(never, "", 1500), "nothing of a refused script runs");
    Check(parse("*Pause,,wait 1,,WAIT 2") == 1, "wait script returns 1");
    // The statements run on the engine's thread: a long wait does not hold up the caller, and
    // the next command runs after it, in order.
    const std::wstring late = folder + L"\\late.txt";
    const std::wstring next = folder + L"\\next.txt";
    const ULONGLONG before = GetTickCount64();
    Check(parse("*Slow,,wait 2000,,run cmd.exe /c echo first> late.txt") == 1,
          "slow script returns 1");
    Check(parse("*Next,,run cmd.exe /c echo second> next.txt") == 1, "next script returns 1");
    Check(GetTickCount64() - before < 1000, "a wait of 2 s does not hold up ParseScript");
    Check(!WaitForFile(next, "", 1000), "the next script waits for the slow one");
    Check(WaitForFile(late, "first", 8000) && WaitForFile(next, "second", 8000),
          "both scripts ran, one after the other");

    SetCurrentDirectoryW(temp);
    DeleteWithRetry(marker);
    DeleteWithRetry(late);
    DeleteWithRetry(next);
    DeleteWithRetry(never);
    RemoveDirectoryW(folder.c_str());
    FreeLibrary(dll);

    std::printf("%s\n", g_failures == 0 ? "parser.dll check passed" : "parser.dll check FAILED");
    return g_failures == 0 ? 0 : 1;
}
