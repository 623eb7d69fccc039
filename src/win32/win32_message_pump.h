// Time on Windows: the message pump that the core's polling loops run on (with the hook
// library's reports held back or waited for) and the clock they count with.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "platform/system.h"

namespace quillo::win32 {

class Win32Clock : public Clock {
public:
    void Sleep(std::uint32_t ms) override { ::Sleep(ms); }
    std::uint32_t TickCount() override { return GetTickCount(); }
};

class Win32MessagePump : public MessagePump {
public:
    // Lets the window see keys before dialog navigation handles them.
    explicit Win32MessagePump(std::function<bool(MSG&)> pre_translate)
        : pre_translate_(std::move(pre_translate)) {}
    void Pump() override;
    bool HoldReports(bool hold) override;
    void PauseUntilReport(std::uint32_t ms) override;

private:
    std::function<bool(MSG&)> pre_translate_;
    bool held_ = false;
};

}  // namespace quillo::win32
