// Starting with Windows: the program's value under the user's Run key.
#pragma once

#include "platform/system.h"

namespace quillo::win32 {

class Win32Autostart : public Autostart {
public:
    bool Exists() override;
    void Enable() override;
    void Disable() override;
};

}  // namespace quillo::win32
