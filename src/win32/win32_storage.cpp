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

// Refusals that a scanner, an indexer or a sync client cause while it has the file open.
bool PassingRefusal(DWORD error) {
    return HeldByAnother(error) || error == ERROR_ACCESS_DENIED ||
           error == ERROR_UNABLE_TO_REMOVE_REPLACED;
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
    if (GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES) {
        SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(name.c_str());
    }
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

// Puts `temp` in the place of `target`. False with the file unchanged when the system refuses.
bool PutInPlace(const std::wstring& temp, const std::wstring& target) {
    if (GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return MoveFileExW(temp.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    }
    if (ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                     nullptr, nullptr)) {
        return true;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
        // The old file is gone already and the new text waits under the temporary name.
        return MoveFileExW(temp.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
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

    std::wstring temp = target + L".tmp";
    if (!WriteFresh(temp, bytes)) {
        // The usual name is taken by a file that cannot be removed: one of this process's own.
        temp = target + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
        if (!WriteFresh(temp, bytes)) return false;
    }
    bool done = PutInPlace(temp, target);
    for (DWORD pause : kRetryPausesMs) {
        if (done || !PassingRefusal(GetLastError())) break;
        Sleep(pause);
        done = PutInPlace(temp, target);
    }
    if (!done) {
        DeleteFileW(temp.c_str());
        return false;
    }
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
