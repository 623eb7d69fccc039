// The pointer and the monitors on Windows: where the cursor is, moving it, the primary
// monitor's size, the monitor under the pointer and the DPI of the monitor at a point.
#pragma once

#include "platform/system.h"

namespace quillo::win32 {

class Win32Cursor : public Cursor {
public:
    Point Position() override;
    void MoveTo(Point p) override;
};

class Win32Screen : public Screen {
public:
    Size PrimarySize() override;
    Rect PointerMonitor() override;
    std::uint32_t DpiAt(Point p) override;
};

}  // namespace quillo::win32
