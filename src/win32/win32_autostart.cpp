/*
 * Keeps autostart as one string value under the current user's Run key, whose presence alone means
 * on. Nothing is cached: every call opens the key afresh, so changes made elsewhere are seen.
 * Exists asks for query access only, while Enable and Disable share a helper that asks only for
 * the right to set values.
 */
#include "win32/win32_autostart.h"

#include <windows.h>

#include <string>

#include "platform/framework_error.h"
#include "win32/scoped_handle.h"
#include "win32/win32_process.h"

namespace quillo::win32 {

namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRunValue[] = L"Quillo";

// The Run key opened (created when missing) for writing; holds no key when that fails.
ScopedRegKey OpenRunKeyForWriting() {
    ScopedRegKey key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        key.out(), nullptr) != ERROR_SUCCESS) {
        return ScopedRegKey();
    }
    return key;
}

}  // namespace

bool Win32Autostart::Exists() {
    ScopedRegKey key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, key.out()) != ERROR_SUCCESS) {
        return false;
    }
    // Null for type and data asks only whether the value is there; the stored path is not
    // compared.
    return RegQueryValueExW(key.get(), kRunValue, nullptr, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS;
}

void Win32Autostart::Enable() {
    ScopedRegKey key = OpenRunKeyForWriting();
    if (!key.get()) return;
    // Quoted, so a path with spaces cannot start another program first.
    std::wstring data = L"\"" + ExecutablePath() + L"\"";
    // The size is in bytes and counts the closing null: C:\Q.exe has 8 characters, 10 with quotes,
    // so 11 * 2 = 22 bytes.
    LONG result =
        RegSetValueExW(key.get(), kRunValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    if (result != ERROR_SUCCESS) throw FrameworkError("Failed to set data for 'Quillo'");
}

void Win32Autostart::Disable() {
    ScopedRegKey key = OpenRunKeyForWriting();
    // Deleting a value that is not there only returns an error, ignored here, so turning autostart
    // off twice is harmless.
    if (key.get()) RegDeleteValueW(key.get(), kRunValue);
}

}  // namespace quillo::win32
