// The process on Windows: the executable's folder, the current directory and the system's
// real major version.
#pragma once

#include <cstdint>
#include <string>

#include "platform/system.h"

namespace quillo::win32 {

// The full path of Quillo.exe, however long.
std::wstring ExecutablePath();

class Win32Process : public Process {
public:
    std::string ExecutableDir() override;
    void ChangeDirectory(const std::string& dir) override;
    std::int32_t SystemMajorVersion() override;
};

}  // namespace quillo::win32
