// The settings file's store on Windows, run under Wine by wine-check.sh: the file keeps what a
// user set on it (hidden, read-only), a temporary file left by a run that died does not block
// the next write, a file held for a moment by another program is written once it is free, a
// held file reads as held, a link is written through to its target, and a replace that
// Windows stops half-way loses neither text.
//
//   storage_wine_check <folder>              the checks, in that folder
//   storage_wine_check write <file> <text>   one write through the store (the script checks
//                                            links from the outside)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string>
#include <thread>

#include "win32/wide_text.h"
#include "win32/win32_storage.h"

namespace {

using quillo::FileRead;
using quillo::win32::Narrow;
using quillo::win32::Widen;
using quillo::win32::Win32FileStore;

int g_failures = 0;

void Check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    std::fflush(stdout);
    if (!ok) ++g_failures;
}

std::string Content(Win32FileStore& store, const std::string& path) {
    const FileRead read = store.Read(path);
    return read.status == FileRead::Status::Read ? read.bytes : "<not read>";
}

void Make(const std::string& path, const std::string& bytes, DWORD attributes) {
    const std::wstring wide = Widen(path);
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    SetFileAttributesW(wide.c_str(), attributes);
}

DWORD Attributes(const std::string& path) {
    return GetFileAttributesW(Widen(path).c_str());
}

// ReplaceFileW as Windows answers when it stops half-way: ERROR_UNABLE_TO_MOVE_REPLACEMENT_2
// moves the old file to the backup name and leaves the new text under its temporary name;
// ERROR_UNABLE_TO_MOVE_REPLACEMENT, with a backup name, leaves both under their own names. After
// the first, the temporary file is held without sharing until the write gives up, as a scanner
// holds it, so that moving it into place fails too.
DWORD g_halfway_error = 0;
HANDLE g_holder = INVALID_HANDLE_VALUE;

BOOL WINAPI StoppedReplace(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD, LPVOID,
                           LPVOID) {
    if (g_halfway_error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
        if (backup == nullptr || !MoveFileW(replaced, backup)) {
            // Without a backup name Windows picks one of its own.
            MoveFileW(replaced, (std::wstring(replaced) + L".~0001").c_str());
        }
    }
    if (g_halfway_error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 && g_holder == INVALID_HANDLE_VALUE) {
        g_holder = CreateFileW(replacement, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    SetLastError(g_halfway_error);
    return FALSE;
}

void ReleaseHolder() {
    if (g_holder != INVALID_HANDLE_VALUE) CloseHandle(g_holder);
    g_holder = INVALID_HANDLE_VALUE;
}

void HalfWayChecks(const std::string& folder) {
    const std::string path = folder + "\\gesture.ini";
    const std::string temp = path + ".tmp";
    const std::string backup = path + ".bak";
    Win32FileStore stopping(StoppedReplace);
    Win32FileStore store;

    Make(path, "old\r\n", FILE_ATTRIBUTE_NORMAL);
    g_halfway_error = ERROR_UNABLE_TO_MOVE_REPLACEMENT;
    Check(!stopping.Replace(path, "new\r\n"), "a replace that keeps both names fails");
    ReleaseHolder();
    Check(Content(store, path) == "old\r\n", "the file keeps its old text");
    Check(Attributes(temp) == INVALID_FILE_ATTRIBUTES &&
              Attributes(backup) == INVALID_FILE_ATTRIBUTES,
          "nothing is left beside the whole file");

    g_halfway_error = ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
    Check(!stopping.Replace(path, "new\r\n"), "a replace stopped half-way fails");
    ReleaseHolder();
    Check(store.Read(path).status == FileRead::Status::Missing, "the file is gone");
    Check(Content(store, temp) == "new\r\n", "the new text is kept under the temporary name");
    Check(Content(store, backup) == "old\r\n", "the old text is kept under the backup name");

    Check(store.RestoreLeftover(path), "the next start puts a leftover back");
    Check(Content(store, path) == "new\r\n", "it is the newer one, the new text");
    Check(!store.RestoreLeftover(path), "a file that is there is never replaced by a leftover");
    Check(Content(store, path) == "new\r\n", "the file keeps its text");
    Check(store.Replace(path, "newer\r\n"), "the next write succeeds");
    Check(Attributes(backup) == INVALID_FILE_ATTRIBUTES &&
              Attributes(temp) == INVALID_FILE_ATTRIBUTES,
          "a write that succeeded removes what was left beside the file");

    // Only the backup was left (the temporary file lost): the old text comes back.
    DeleteFileW(Widen(path).c_str());
    Make(backup, "backup\r\n", FILE_ATTRIBUTE_NORMAL);
    Check(store.RestoreLeftover(path) && Content(store, path) == "backup\r\n",
          "a backup alone is put back");
    // A missing file while a leftover waits: a write goes elsewhere than the leftover's name.
    DeleteFileW(Widen(path).c_str());
    Make(temp, "waiting\r\n", FILE_ATTRIBUTE_NORMAL);
    Check(store.Replace(path, "written\r\n") && Content(store, path) == "written\r\n",
          "a write to a missing file succeeds");
    DeleteFileW(Widen(path).c_str());
}

int RunChecks(const std::string& folder) {
    Win32FileStore store;
    const std::string path = folder + "\\gesture.ini";
    const std::string temp = path + ".tmp";

    Make(path, "old\r\n", FILE_ATTRIBUTE_HIDDEN);
    const bool keeps_hidden = (Attributes(path) & FILE_ATTRIBUTE_HIDDEN) != 0;
    Check(store.Replace(path, "new\r\n"), "a hidden file is replaced");
    Check(Content(store, path) == "new\r\n", "the hidden file holds the new text");
    if (keeps_hidden) {
        Check((Attributes(path) & FILE_ATTRIBUTE_HIDDEN) != 0, "the file is still hidden");
    } else {
        std::printf("skipped: this file system keeps no hidden attribute\n");
    }

    Make(path, "kept\r\n", FILE_ATTRIBUTE_READONLY);
    Check(!store.Replace(path, "new\r\n"), "a read-only file is refused");
    Check(Content(store, path) == "kept\r\n", "the read-only file keeps its text");
    Check((Attributes(path) & FILE_ATTRIBUTE_READONLY) != 0, "the file is still read-only");
    SetFileAttributesW(Widen(path).c_str(), FILE_ATTRIBUTE_NORMAL);

    Make(path, "old\r\n", FILE_ATTRIBUTE_NORMAL);
    Make(temp, "left by a crash", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    Check(store.Replace(path, "after\r\n"), "a stale hidden read-only temporary file is no block");
    Check(Content(store, path) == "after\r\n", "the file holds the new text");
    Check(Attributes(temp) == INVALID_FILE_ATTRIBUTES, "no temporary file is left");

    // Another program opens the file without sharing it, for 300 ms.
    HANDLE held = CreateFileW(Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    Check(held != INVALID_HANDLE_VALUE, "the file can be held");
    Check(store.Read(path).status == FileRead::Status::Held, "a held file reads as held");
    std::thread release([held] {
        Sleep(300);
        CloseHandle(held);
    });
    const DWORD start = GetTickCount();
    const bool written = store.Replace(path, "while held\r\n");
    const DWORD took = GetTickCount() - start;
    release.join();
    std::printf("the write waited %lu ms\n", static_cast<unsigned long>(took));
    Check(written, "a file held for 300 ms is written once it is free");
    Check(Content(store, path) == "while held\r\n", "it holds the new text");

    DeleteFileW(Widen(path).c_str());
    Check(store.Replace(path, "created\r\n"), "a missing file is created");
    Check(Content(store, path) == "created\r\n", "the new file holds the text");
    Check(store.Read(folder + "\\absent.ini").status == FileRead::Status::Missing,
          "a missing file reads as missing");
    DeleteFileW(Widen(path).c_str());

    HalfWayChecks(folder);

    using quillo::win32::ExactConversionTo;
    const auto utf8 = ExactConversionTo(CP_ACP, CP_UTF8);
    Check(utf8.code_page == CP_UTF8 && utf8.flags == WC_ERR_INVALID_CHARS && !utf8.reports_default,
          "a system code page of UTF-8 is converted to as CP_UTF8 by name");
    const auto western = ExactConversionTo(CP_ACP, 1252);
    Check(western.code_page == CP_ACP && western.flags == WC_NO_BEST_FIT_CHARS &&
              western.reports_default,
          "a legacy system code page refuses best-fit look-alikes and reports the default");
    Check(
        quillo::win32::ToCodePageExactly(CP_UTF8, std::wstring(1, wchar_t(0xD800))) == std::nullopt,
        "a lone surrogate is refused in UTF-8");

    std::printf(g_failures == 0 ? "all checks passed\n" : "%d checks FAILED\n", g_failures);
    return g_failures == 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 4 && std::wstring(argv[1]) == L"write") {
        Win32FileStore store;
        return store.Replace(Narrow(argv[2]), Narrow(argv[3])) ? 0 : 1;
    }
    if (argc == 2) return RunChecks(Narrow(argv[1]));
    std::fprintf(stderr, "usage: storage_wine_check <folder> | write <file> <text>\n");
    return 2;
}
