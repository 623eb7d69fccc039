// The Windows shell and the script engine: opening a command with its default action, and
// handing a "*" command to parser.dll in the system's code page.
#pragma once

#include <string>

#include "platform/system.h"

namespace quillo::win32 {

class Win32Shell : public Shell {
public:
    void Open(const std::string& file, const std::string& dir) override;
    bool ParseScript(const std::string& command, int language_index) override;
};

}  // namespace quillo::win32
