// The cost of the excluded programs: the hook callback's decision at a press (copying the
// excluded range and ExcludedAt), side by side with no program excluded and with 500 entries,
// as p50 and p99 of single decisions; and the program's refresh of the range from the list and
// the top-level windows, which runs on its timer, outside the callback.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "gesture_filter.h"
#include "hook_protocol.h"
#include "input/excluded_programs.h"

namespace quillo {
namespace {

// A desktop of 150 top-level windows of 60 programs, overlapping, the lowest ones excluded.
std::vector<TopWindow> Desktop() {
    std::vector<TopWindow> windows;
    for (int i = 0; i < 150; ++i) {
        TopWindow w;
        w.id = static_cast<WindowId>(1000 + i);
        w.pid = static_cast<std::uint32_t>(100 + i % 60);
        w.bounds = {(i * 37) % 1800, (i * 53) % 1000, (i * 37) % 1800 + 400,
                    (i * 53) % 1000 + 300};
        w.topmost = i < 3;
        w.path = "C:\\Program Files\\Vendor " + std::to_string(i % 60) + "\\program" +
                 std::to_string(i % 60) + ".exe";
        w.name = "program" + std::to_string(i % 60) + ".exe";
        windows.push_back(w);
    }
    return windows;
}

// `count` entries, half file names and half paths; the last few name programs that run.
std::vector<std::string> Entries(int count) {
    std::vector<std::string> entries;
    for (int i = 0; i < count; ++i) {
        entries.push_back(i % 2 ? "tool" + std::to_string(i) + ".exe"
                                : "D:\\Apps\\App " + std::to_string(i) + "\\app.exe");
    }
    for (int i = 0; i < count && i < 20; ++i) {
        entries[entries.size() - 1 - static_cast<std::size_t>(i)] =
            "program" + std::to_string(59 - i) + ".exe";
    }
    return entries;
}

// The range as the program would write it for the list.
std::vector<unsigned char> Range(int entries) {
    const ExcludedWindows e = ExcludedWindowsFor(Entries(entries), Desktop());
    hookproto::ExcludedState state;
    for (std::uint32_t pid : e.pids) {
        if (state.pidCount < hookproto::kMaxExcludedPids) state.pids[state.pidCount++] = pid;
    }
    for (const auto& w : e.windows) {
        if (state.windowCount == hookproto::kMaxExcludedWindows) break;
        state.windows[state.windowCount++] = {
            w.bounds.left, w.bounds.top, w.bounds.right, w.bounds.bottom,
            (w.listed ? hookproto::kWindowListed : 0u) | (w.topmost ? hookproto::kWindowTopmost : 0u)};
    }
    std::vector<unsigned char> bytes(hookproto::kExcludedRangeBytes);
    hookproto::EncodeExcluded(state, bytes.data());
    return bytes;
}

// One decision as the callback makes it: the read out of the block, then ExcludedAt.
void BM_HookDecisionAtPress(benchmark::State& state) {
    const std::vector<unsigned char> range = Range(static_cast<int>(state.range(0)));
    const volatile unsigned char* block = range.data();
    const hookra::FrontWindow front{true, 999, 0, 0, 10, 10};  // elsewhere: the worst case
    constexpr int kBatch = 16;
    std::vector<double> samples;
    int press = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < kBatch; ++k, ++press) {
            const hookproto::ExcludedState s = hookproto::ReadExcludedRange(block);
            const hookra::Point pt{(press * 131) % 2200, (press * 71) % 1300};
            benchmark::DoNotOptimize(hookra::ExcludedAt(s, pt, front));
        }
        const auto end = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::nano>(end - start).count() / kBatch);
    }
    std::sort(samples.begin(), samples.end());
    auto at = [&](std::size_t percent) { return samples[(samples.size() - 1) * percent / 100]; };
    state.counters["p50_ns"] = at(50);
    state.counters["p99_ns"] = at(99);
}
BENCHMARK(BM_HookDecisionAtPress)->Arg(0)->Arg(500)->ArgName("entries");

// The program's side, on its timer: the list matched against every window's program.
void BM_RefreshExcludedRange(benchmark::State& state) {
    const std::vector<std::string> entries = Entries(static_cast<int>(state.range(0)));
    const std::vector<TopWindow> windows = Desktop();
    for (auto _ : state) benchmark::DoNotOptimize(ExcludedWindowsFor(entries, windows));
}
BENCHMARK(BM_RefreshExcludedRange)->Arg(0)->Arg(500)->ArgName("entries")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillo
