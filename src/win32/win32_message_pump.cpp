#include "win32/win32_message_pump.h"

#include "hookra/hook_protocol.h"

namespace quillo::win32 {

namespace {

// The next message other than a report of the hook library.
bool PeekOtherThanReports(MSG& msg) {
    constexpr UINT report = hookproto::kHookEventMessage;
    return PeekMessageW(&msg, nullptr, 0, report - 1, PM_REMOVE) ||
           PeekMessageW(&msg, nullptr, report + 1, 0xFFFFFFFFu, PM_REMOVE);
}

}  // namespace

void Win32MessagePump::Pump() {
    bool report_taken = held_;  // while held, none at all
    MSG msg;
    while (report_taken ? PeekOtherThanReports(msg)
                        : PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        if (msg.message == hookproto::kHookEventMessage) report_taken = true;
        if (msg.message == WM_QUIT) {
            // Leave it for the main loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (pre_translate_ && pre_translate_(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

bool Win32MessagePump::HoldReports(bool hold) {
    const bool previous = held_;
    held_ = hold;
    return previous;
}

void Win32MessagePump::PauseUntilReport(std::uint32_t ms) {
    if (held_) {
        ::Sleep(ms);
        return;
    }
    // A report left in the queue by the last pump (it takes one at a time) ends the pause at
    // once. PM_QS_POSTMESSAGE keeps the look from handling sent messages here.
    constexpr UINT report = hookproto::kHookEventMessage;
    MSG msg;
    if (PeekMessageW(&msg, nullptr, report, report, PM_NOREMOVE | PM_QS_POSTMESSAGE)) return;
    // Otherwise wait for a new posted message: the hook library posts its reports. Another
    // posted message ends the pause early too, which only brings the next pass forward.
    MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_POSTMESSAGE, 0);
}

}  // namespace quillo::win32
