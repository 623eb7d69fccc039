#include "win32/win32_hook_library.h"

#include <windows.h>

#include "hookra/hook_protocol.h"

extern "C" {
BOOL InstallHook(void);
BOOL UnInstallHook(void);
BOOL UnInstallHookKB(void);
}

namespace quillo::win32 {

Win32HookLibrary::Win32HookLibrary() {
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        static_cast<DWORD>(hookproto::kSharedBlockSize),
                                        hookproto::kSharedBlockName);
    if (mapping) {
        // Lives until the process ends, like the mapping itself.
        block_ = static_cast<volatile std::uint8_t*>(
            MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, hookproto::kSharedBlockSize));
    }
}

void Win32HookLibrary::InstallHook() {
    ::InstallHook();
}
void Win32HookLibrary::UnInstallHook() {
    ::UnInstallHook();
}
void Win32HookLibrary::UnInstallHookKB() {
    ::UnInstallHookKB();
}

void Win32HookLibrary::SetMainWindow(std::uint32_t window) {
    if (block_) {
        *reinterpret_cast<volatile std::uint32_t*>(block_ + hookproto::kMainWindowOffset) = window;
    }
}

void Win32HookLibrary::SetButtonCode(std::uint8_t code) {
    if (block_) block_[hookproto::kButtonCodeOffset] = code;
}

void Win32HookLibrary::SetFullScreen(std::uint8_t value) {
    if (block_) block_[hookproto::kFullScreenOffset] = value;
}

void Win32HookLibrary::ReportTaken() {
    ++reports_taken_;
    if (block_) {
        *reinterpret_cast<volatile std::uint32_t*>(block_ + hookproto::kReportsTakenOffset) =
            reports_taken_;
    }
}

}  // namespace quillo::win32
