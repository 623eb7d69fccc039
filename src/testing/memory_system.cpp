/*
 * Plays scripted input to the code under test: cursor points, pumped events and pointer moves.
 * Events are booked against the pump count, which each Pump raises by one, so time in a script is
 * counted in pumps and the clock moves only when a pause sleeps.
 */
#include "testing/memory_system.h"

#include "hookra/pointer_path.h"

namespace quillo {

Point MemoryCursor::Position() {
    ++reads;
    if (!path_.empty()) {
        position_ = path_.front();
        path_.pop_front();
    }
    return position_;
}

// Leaves the scripted path in place, so the next Position still takes its next point.
void MemoryCursor::MoveTo(Point p) {
    position_ = p;
    moves.push_back(p);
}

void MemoryCursor::FollowPath(const std::vector<Point>& path) {
    path_.assign(path.begin(), path.end());
}

void ScriptedPump::Pump() {
    // A copy, because an event that pumps again raises `pumps`.
    int now = ++pumps;
    // Take every due event out before running any: an event may pump again (a nested loop)
    // or schedule new events.
    std::vector<std::function<void()>> due;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        // Timed events need an exact match, so `n` in At starts at 1.
        bool ready = it->at != 0 ? it->at == now : it->condition();
        if (ready) {
            due.push_back(std::move(it->event));
            it = scheduled_.erase(it);
        } else {
            ++it;
        }
    }
    // One queued report, the oldest, when it is due and reports are not held.
    if (!held && !reports_.empty() && reports_.front().at <= now) {
        due.push_back(std::move(reports_.front().event));
        reports_.pop_front();
    }
    for (auto& event : due) event();
}

// The old state is returned so that a caller can put it back.
bool ScriptedPump::HoldReports(bool hold) {
    const bool previous = held;
    held = hold;
    return previous;
}

void ScriptedPump::PauseUntilReport(std::uint32_t ms) {
    // `pumps + 1` is the number the next Pump will have.
    if (!held && !reports_.empty() && reports_.front().at <= pumps + 1) return;
    if (clock_ != nullptr) clock_->Sleep(ms);
}

void ScriptedPump::Report(int n, std::function<void()> event) {
    reports_.push_back({pumps + n, nullptr, std::move(event)});
}

void ScriptedPump::At(int n, std::function<void()> event) {
    scheduled_.push_back({pumps + n, nullptr, std::move(event)});
}

void ScriptedPump::When(std::function<bool()> condition, std::function<void()> event) {
    scheduled_.push_back({0, std::move(condition), std::move(event)});
}

bool MemoryDialogs::Confirm(const std::string& caption, const std::string& question) {
    confirmations.emplace_back(caption, question);
    return answer_ok;
}

MemoryPointerPath::MemoryPointerPath() : block_(hookproto::kSharedBlockSize) {}

std::uint32_t MemoryPointerPath::Head() {
    return hookproto::PathHead(block_.data());
}

std::size_t MemoryPointerPath::ReadSince(std::uint32_t& next, PathPoint* out,
                                         std::size_t capacity) {
    ++reads;
    constexpr std::size_t kChunk = 64;
    hookproto::PathEntry entries[kChunk];
    // One call asks for 64 entries at most, whatever `capacity` is; a caller wanting more reads
    // again.
    const std::size_t n =
        hookproto::ReadPath(block_.data(), &next, entries, capacity < kChunk ? capacity : kChunk);
    for (std::size_t i = 0; i < n; ++i) out[i] = {{entries[i].x, entries[i].y}, entries[i].time};
    return n;
}

void MemoryPointerPath::Add(Point p, std::uint32_t time) {
    hookproto::AppendPathPoint(block_.data(), p.x, p.y, time);
}

}  // namespace quillo
