#include "gesture_filter.h"

#include <cstddef>

#include "hook_protocol.h"

namespace hookra {
namespace {

constexpr std::uint32_t kVkShift = 0x10;
constexpr std::uint32_t kVkLShift = 0xA0;
constexpr std::uint32_t kVkRShift = 0xA1;

struct ButtonMessages {
    std::int32_t down;
    std::int32_t up;
    std::int32_t replay;
};

ButtonMessages MessagesFor(MouseButton b) {
    switch (b) {
        case MouseButton::Left:
            return {hookproto::kLeftDown, hookproto::kLeftUp, hookproto::kReplayLeft};
        case MouseButton::Middle:
            return {hookproto::kMiddleDown, hookproto::kMiddleUp, hookproto::kReplayMiddle};
        case MouseButton::Right:
            break;
    }
    return {hookproto::kRightDown, hookproto::kRightUp, hookproto::kReplayRight};
}

// Index into the Shift key table, or -1 for any other key.
int ShiftIndex(std::uint32_t vk) {
    switch (vk) {
        case kVkShift:
            return 0;
        case kVkLShift:
            return 1;
        case kVkRShift:
            return 2;
        default:
            return -1;
    }
}

Decision Pass() {
    return {};
}

void AddReport(Decision& d, std::int32_t wParam, std::int32_t lParam) {
    if (d.reportCount < d.reports.size()) d.reports[d.reportCount++] = {wParam, lParam};
}

}  // namespace

std::int32_t PackPoint(Point p) {
    const auto x = static_cast<std::uint32_t>(static_cast<std::uint16_t>(p.x));
    const auto y = static_cast<std::uint32_t>(static_cast<std::uint16_t>(p.y));
    return static_cast<std::int32_t>(x | (y << 16));
}

Decision GestureFilter::OnEvent(const InputEvent& event, HookSettings settings) {
    // What the filter remembers of Shift is acted on only when the keyboard agrees.
    if (settings.shiftKeysDown != kKeyboardNotRead) ConfirmKeys(settings.shiftKeysDown);
    switch (event.kind) {
        case InputKind::KeyDown:
        case InputKind::KeyUp:
            return OnKey(event, settings);
        case InputKind::ButtonDown:
        case InputKind::ButtonUp:
        case InputKind::Move:
            break;
    }
    return OnMouse(event, settings);
}

bool GestureFilter::BeyondSlop(Point p) const {
    const std::int64_t dx = static_cast<std::int64_t>(p.x) - start_.x;
    const std::int64_t dy = static_cast<std::int64_t>(p.y) - start_.y;
    const std::int64_t slop = slop_;
    if (dx > slop || dx < -slop || dy > slop || dy < -slop) return true;  // and no overflow below
    return dx * dx + dy * dy > slop * slop;
}

bool GestureFilter::ReplayPending(MouseButton button, std::uint32_t now) const {
    return replayPending_ && replayButton_ == button &&
           now - replayAskedAt_ <= hookproto::kReplayStaleMs + hookproto::kBusyAfterMs;
}

Decision GestureFilter::OnMouse(const InputEvent& event, HookSettings settings) {
    // The program's own replay of a click goes through untouched, whatever the current state.
    if (event.replayTagged) {
        if (event.kind == InputKind::ButtonDown && event.button == replayButton_) {
            replayPending_ = false;  // it has come through
        }
        return Pass();
    }

    switch (event.kind) {
        case InputKind::Move:
            // A stroke that leaves the slop is no click, even if it comes back to its start.
            if (state_ == State::Pressed && BeyondSlop(event.pt)) state_ = State::Drawing;
            return Pass();

        case InputKind::ButtonDown: {
            Decision d = Pass();
            if (state_ != State::Idle && button_ == event.button) {
                // The held button pressed again: its release never reached us (a hook that was
                // late or dropped, an elevated window, a secure desktop). The program ends that
                // stroke without launching (this press is no release), then it is decided anew.
                state_ = State::Idle;
                AddReport(d, hookproto::kGestureLost, PackPoint(event.pt));
            }
            const bool isGestureButton =
                settings.buttonCode == static_cast<std::uint8_t>(event.button);
            // A second gesture button held during a gesture is an ordinary press: one at a time.
            // With Shift reported down the program is suspending gestures, and a program that
            // does not take its reports would act on the press late or never: the button is
            // the user's then. But not ahead of a click of it that the program is still to
            // replay: the press then queues behind the replay, as a gesture press.
            const bool leftToUser =
                settings.programBusy && !ReplayPending(event.button, settings.now);
            if (!isGestureButton || settings.fullScreen || settings.excludedProgram ||
                leftToUser || ShiftReported() || state_ != State::Idle) {
                return d;
            }
            state_ = State::Pressed;
            button_ = event.button;
            start_ = event.pt;
            slop_ = event.clickDistance;
            d.swallow = true;
            AddReport(d, MessagesFor(event.button).down, PackPoint(event.pt));
            return d;
        }

        case InputKind::ButtonUp: {
            // Only the release of the press that was swallowed is swallowed; the settings of the
            // moment do not matter, so the window under the cursor never gets half a click.
            if (state_ == State::Idle || button_ != event.button) return Pass();
            const bool click = state_ == State::Pressed && !BeyondSlop(event.pt);
            state_ = State::Idle;
            const ButtonMessages msgs = MessagesFor(event.button);
            Decision d;
            d.swallow = true;
            AddReport(d, msgs.up, PackPoint(event.pt));
            if (click) {
                // Replayed where the press was, as the user made it.
                AddReport(d, msgs.replay, PackPoint(start_));
                replayPending_ = true;
                replayButton_ = event.button;
                replayAskedAt_ = settings.now;
            }
            return d;
        }

        case InputKind::KeyDown:
        case InputKind::KeyUp:
            break;
    }
    return Pass();
}

bool GestureFilter::ShiftReported() const {
    for (KeyState key : shift_) {
        if (key == KeyState::DownReported) return true;
    }
    return false;
}

bool GestureFilter::ShiftRemembered() const {
    for (KeyState key : shift_) {
        if (key != KeyState::Up) return true;
    }
    return false;
}

void GestureFilter::ConfirmKeys(std::uint8_t shiftKeysDown) {
    constexpr std::uint8_t kBits[] = {kShiftBit, kLShiftBit, kRShiftBit};
    for (std::size_t i = 0; i < shift_.size(); ++i) {
        if ((shiftKeysDown & kBits[i]) == 0) shift_[i] = KeyState::Up;
    }
}

namespace {

bool Contains(const hookproto::ExcludedWindow& w, Point p) {
    return p.x >= w.left && p.x < w.right && p.y >= w.top && p.y < w.bottom;
}

}  // namespace

bool ExcludedAt(const hookproto::ExcludedState& state, Point pt, const FrontWindow& front) {
    if (state.pidCount == 0) return false;  // no excluded program has a window
    const bool in_front = front.known && pt.x >= front.left && pt.x < front.right &&
                          pt.y >= front.top && pt.y < front.bottom;
    auto front_listed = [&] {
        for (std::size_t k = 0; k < state.pidCount; ++k) {
            if (state.pids[k] == front.pid) return true;
        }
        return false;
    };
    if (in_front && front.topmost) return front_listed();
    std::size_t i = 0;
    for (; i < state.windowCount && (state.windows[i].flags & hookproto::kWindowTopmost); ++i) {
        if (Contains(state.windows[i], pt)) {
            return (state.windows[i].flags & hookproto::kWindowListed) != 0;
        }
    }
    if (in_front) return front_listed();
    for (; i < state.windowCount; ++i) {
        if (Contains(state.windows[i], pt)) {
            return (state.windows[i].flags & hookproto::kWindowListed) != 0;
        }
    }
    return false;
}

bool ReportWatch::Busy(std::uint32_t taken, std::uint32_t now) {
    if (taken != taken_) {
        taken_ = taken;
        since_ = now;
    }
    const auto waiting = static_cast<std::int32_t>(posted_ - taken_);
    if (waiting <= 0) {
        posted_ = taken_;  // reports that did not come from here were taken too
        return false;
    }
    return now - since_ > hookproto::kBusyAfterMs;
}

void ReportWatch::Posted(std::uint32_t now) {
    if (posted_ == taken_) since_ = now;
    ++posted_;
}

Decision GestureFilter::OnKey(const InputEvent& event, HookSettings settings) {
    const int index = ShiftIndex(event.vk);
    // The keys that the script engine types are not the user's.
    if (index < 0 || event.scriptTagged) return Pass();
    KeyState& key = shift_[static_cast<std::size_t>(index)];
    Decision d = Pass();  // keys are never swallowed

    if (event.kind == InputKind::KeyDown) {
        // Auto-repeat while held (the keyboard has confirmed it down before this event).
        if (key != KeyState::Up) return d;
        if (settings.fullScreen) {
            key = KeyState::DownSilent;
            return d;
        }
        key = KeyState::DownReported;
        AddReport(d, hookproto::kShiftKey, kShiftPressLParam);
        return d;
    }

    // A release is reported when its press was, so the program never misses the end of a
    // reported press; a release whose press came before the hook is reported unless in full
    // screen.
    const bool report =
        key == KeyState::DownReported || (key == KeyState::Up && !settings.fullScreen);
    key = KeyState::Up;
    if (report) AddReport(d, hookproto::kShiftKey, kShiftReleaseLParam);
    return d;
}

}  // namespace hookra
