#include "win32/win32_storage.h"

#include <windows.h>

#include "win32/scoped_handle.h"
#include "win32/wide_text.h"

namespace quillo::win32 {

namespace {

// Pauses between the tries of a replace that another program's open handle refuses: about a
// second in all.
constexpr DWORD kRetryPausesMs[] = {20, 40, 80, 160, 300, 400};

bool HeldByAnother(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// Refusals that a scanner, an indexer or a sync client cause while it has the file open. With a
// backup name, ERROR_UNABLE_TO_MOVE_REPLACEMENT leaves both files under their own names.
bool PassingRefusal(DWORD error) {
    return HeldByAnother(error) || error == ERROR_ACCESS_DENIED ||
           error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
}

bool Exists(const std::wstring& name) {
    return GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Removes a file even when it is read-only or hidden; true when it is gone.
bool Remove(const std::wstring& name) {
    if (!Exists(name)) return true;
    SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
    return DeleteFileW(name.c_str()) != FALSE;
}

// The file a path leads to: a symbolic link (or a chain of them) is followed to its target,
// which is the file that must change. The path itself when it names no file yet.
std::wstring FinalPath(const std::wstring& path) {
    ScopedHandle file(CreateFileW(path.c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) return path;
    const DWORD needed = GetFinalPathNameByHandleW(file.get(), nullptr, 0, FILE_NAME_NORMALIZED);
    if (needed == 0) return path;
    std::wstring final_path(needed, L'\0');
    const DWORD length =
        GetFinalPathNameByHandleW(file.get(), final_path.data(), needed, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= needed) return path;
    final_path.resize(length);
    return final_path;
}

// Writes and flushes a new file. A file of that name left by an earlier run that died (also a
// hidden or read-only one) is removed first.
bool WriteFresh(const std::wstring& name, const std::string& bytes) {
    Remove(name);
    ScopedHandle file(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    const bool ok =
        WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size() && FlushFileBuffers(file.get());
    if (!ok) {
        file.reset();
        DeleteFileW(name.c_str());
    }
    return ok;
}

// Puts `temp` in the place of `target`, the old file going to `backup` on the way. False when
// the system refuses: the old text is then still under `target`, or, when the system stopped
// half-way, under `backup` with the new text under `temp`, both kept for the next start.
bool PutInPlace(Win32FileStore::ReplaceFunction replace_file, const std::wstring& temp,
                const std::wstring& target, const std::wstring& backup) {
    if (!Exists(target)) {
        return MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
    }
    if (replace_file(target.c_str(), temp.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS,
                     nullptr, nullptr)) {
        return true;
    }
    const DWORD error = GetLastError();
    if (!Exists(target)) {
        // ERROR_UNABLE_TO_MOVE_REPLACEMENT_2: the old text went to the backup name and the new
        // one waits under the temporary name.
        return MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
    }
    SetLastError(error);
    return false;
}

}  // namespace

FileRead Win32FileStore::Read(const std::string& path) {
    ScopedHandle file(CreateFileW(Widen(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return FileRead::Missing();
        }
        if (HeldByAnother(error)) return FileRead::Held();
        return FileRead::Unreadable();  // access denied, ...
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > 64 * 1024 * 1024) {
        return FileRead::Unreadable();
    }
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() &&
        !ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) {
        return HeldByAnother(GetLastError()) ? FileRead::Held() : FileRead::Unreadable();
    }
    bytes.resize(read);
    return FileRead::Of(std::move(bytes));
}

bool Win32FileStore::Replace(const std::string& path, const std::string& bytes) {
    const std::wstring target = FinalPath(Widen(path));
    // A read-only settings file stays untouched, as the profile functions would leave it.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return false;

    // What a replace stopped half-way left beside a missing file is the only copy of its text:
    // it stays until the file holds whole text again.
    const bool whole = attributes != INVALID_FILE_ATTRIBUTES;
    const std::wstring usual_temp = target + L".tmp";
    const std::wstring usual_backup = target + L".bak";
    const std::wstring own = L"." + std::to_wstring(GetCurrentProcessId());
    std::wstring temp = usual_temp;
    if ((!whole && Exists(temp)) || !WriteFresh(temp, bytes)) {
        // The usual name is taken by a file that must stay or cannot be removed: one of this
        // process's own.
        temp = target + own + L".tmp";
        if (!WriteFresh(temp, bytes)) return false;
    }
    std::wstring backup = usual_backup;
    if (whole && !Remove(backup)) backup = target + own + L".bak";
    if (!whole && Exists(backup)) backup = target + own + L".bak";

    bool done = PutInPlace(replace_file_, temp, target, backup);
    for (DWORD pause : kRetryPausesMs) {
        if (done || !PassingRefusal(GetLastError())) break;
        Sleep(pause);
        done = PutInPlace(replace_file_, temp, target, backup);
    }
    if (!done) {
        if (Exists(target)) {
            Remove(temp);
            Remove(backup);
        } else {
            OutputDebugStringW(
                L"Quillo: a replace of the settings file stopped half-way; its "
                L"text waits beside it for the next start\n");
        }
        return false;
    }
    // The file holds the whole new text: nothing beside it is needed any more.
    Remove(backup);
    Remove(usual_temp);
    Remove(usual_backup);
    // ReplaceFileW keeps the attributes a user set; a system that did not (Wine) gets them back.
    constexpr DWORD kKept =
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD now = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && now != INVALID_FILE_ATTRIBUTES &&
        (now & kKept) != (attributes & kKept)) {
        SetFileAttributesW(target.c_str(), (now & ~FILE_ATTRIBUTE_NORMAL) | (attributes & kKept));
    }
    return true;
}

bool Win32FileStore::RestoreLeftover(const std::string& path) {
    const std::wstring target = FinalPath(Widen(path));
    if (Exists(target)) return false;
    const std::wstring* newest = nullptr;
    FILETIME newest_time{};
    const std::wstring leftovers[] = {target + L".tmp", target + L".bak"};
    for (const std::wstring& leftover : leftovers) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!GetFileAttributesExW(leftover.c_str(), GetFileExInfoStandard, &data) ||
            (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            continue;
        }
        if (!newest || CompareFileTime(&data.ftLastWriteTime, &newest_time) > 0) {
            newest = &leftover;
            newest_time = data.ftLastWriteTime;
        }
    }
    // Without MOVEFILE_REPLACE_EXISTING: a file that appeared meanwhile is never overwritten.
    if (!newest || !MoveFileExW(newest->c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        return false;
    }
    OutputDebugStringW((L"Quillo: the settings file was missing; put back from " + *newest +
                        L", which a replace stopped half-way had left\n")
                           .c_str());
    return true;
}

std::string WindowsCodePage::ToUtf8(std::string_view bytes) const {
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    const int n = MultiByteToWideChar(code_page_, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(code_page_, 0, bytes.data(), size, wide.data(), n);
    return Narrow(wide);
}

std::optional<std::string> WindowsCodePage::FromUtf8(std::string_view utf8) const {
    return ToCodePageExactly(code_page_, Widen(utf8));
}

bool WindowsCodePage::Holds(std::string_view bytes) const {
    if (!IsUtf8CodePage(code_page_) || bytes.empty()) return true;
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                               static_cast<int>(bytes.size()), nullptr, 0) > 0;
}

AnsiCodePage::AnsiCodePage() : WindowsCodePage(CP_ACP) {
    if (GetACP() != CP_UTF8) return;
    // The ANSI code page of the user's language: what Windows used before it was set to UTF-8.
    DWORD legacy = 0;
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT,
                        LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                        reinterpret_cast<LPWSTR>(&legacy), sizeof legacy / sizeof(wchar_t)) > 0 &&
        legacy != 0 && legacy != CP_UTF8 && IsValidCodePage(legacy)) {
        legacy_ = std::make_unique<WindowsCodePage>(legacy);
    }
}

}  // namespace quillo::win32
