// Hookra.dll as the program sees it: its exported operations and the shared block through which
// the program tells the library its window, the gesture button, the full-screen flag and how
// many reports it has taken, and the library tells when its hooks last saw an event and the
// pointer's path.
#pragma once

#include <cstdint>

#include "platform/system.h"

namespace quillo::win32 {

class Win32HookLibrary : public HookLibrary {
public:
    // Creates (or opens) the shared block.
    Win32HookLibrary();
    void InstallHook() override;
    void UnInstallHook() override;
    void UnInstallHookKB() override;
    void SetMainWindow(std::uint32_t window) override;
    void SetButtonCode(std::uint8_t code) override;
    void SetFullScreen(std::uint8_t value) override;
    void ReportTaken() override;
    void SetExcluded(const ExcludedWindows& excluded) override;
    void ReinstallHooks() override;
    void ForgetHeldPress() override;
    // GetLastInputInfo against the times the library wrote into the block.
    HookSighting Sighting() override;
    // The shared block; null when it could not be made.
    volatile std::uint8_t* Block() const { return block_; }

private:
    volatile std::uint8_t* block_ = nullptr;
    std::uint32_t reports_taken_ = 0;
    std::uint32_t excluded_sequence_ = 0;  // even between writes of the excluded range
};

// The path the library's mouse hook keeps in the shared block (hookra/pointer_path.h).
class Win32PointerPath : public PointerPath {
public:
    explicit Win32PointerPath(const Win32HookLibrary& library) : library_(library) {}
    std::uint32_t Head() override;
    std::size_t ReadSince(std::uint32_t& next, PathPoint* out, std::size_t capacity) override;

private:
    const Win32HookLibrary& library_;
};

}  // namespace quillo::win32
