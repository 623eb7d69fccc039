// Speed of the work that runs in the polling loops, at start-up and in the operations that
// rewrite the settings file, with the table full: 101 symbols of 101 directions.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "allocation_count.h"
#include "model/direction.h"
#include "testing/memory_app.h"
#include "native/disk_file_store.h"
#include "shell/startup_lists.h"
#include "symbols/deletion.h"
#include "symbols/recogniser.h"
#include "symbols/symbol_view.h"
#include "symbols/trail.h"

namespace quillo {
namespace {

// Direction k of symbol i in the full file and table.
std::int32_t FullDirection(int i, int k) {
    return (i + k) % 12 * 30;
}

// A settings file with the table full: 101 symbols of 101 directions, 100 command-list entries.
std::string FullSettingsFile() {
    std::string file = "[Main]\r\nNum=101\r\n";
    for (int i = 0; i < kMaxSymbols; ++i) {
        file += std::to_string(i + 1) + "=";
        for (int k = 0; k < kMaxDirections; ++k) file += std::to_string(FullDirection(i, k)) + " ";
        file += "\r\nA" + std::to_string(i) + "=C:\\Program Files\\Tool " + std::to_string(i) +
                "\\tool.exe\r\n";
    }
    file += "[Messages]\r\nNumOfMessages=100\r\n";
    for (int k = 1; k <= 100; ++k) {
        file += std::to_string(k) + "=Entry " + std::to_string(k) + ",,keys ^c\r\n";
    }
    return file;
}

void FillTable(SymbolTable& table) {
    table.Count = kMaxSymbols;
    for (int i = 0; i < kMaxSymbols; ++i) {
        for (int k = 0; k < kMaxDirections; ++k) table.Directions[i][k] = FullDirection(i, k);
        table.Lengths[i] = kMaxDirections;
    }
}

// Fails the benchmark when its timed loop allocated; reports the allocations per iteration.
void RequireNoAllocation(benchmark::State& state, std::size_t allocations) {
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (allocations != 0) state.SkipWithError("the timed loop allocated");
}

void BM_MeasureDirection(benchmark::State& state) {
    float dx = 25.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MeasureDirection(dx, 13.0f));
        dx = -dx;
    }
}
BENCHMARK(BM_MeasureDirection);

// One step of the progress counters of all 101 symbols.
void BM_ProgressStep(benchmark::State& state) {
    MemoryApp m;
    FillTable(m.app.table);
    std::int32_t d = 0;
    const std::size_t before = bench::Allocations();
    for (auto _ : state) {
        RecognitionStep(m.app, d);
        benchmark::DoNotOptimize(m.app.Progress.data());
        benchmark::ClobberMemory();
        d = d == 330 ? 0 : d + 30;
    }
    RequireNoAllocation(state, bench::Allocations() - before);
}
BENCHMARK(BM_ProgressStep);

// The core's work in one pass of the recognition loop when the cursor has moved a step: the
// direction of the move, the step of the progress counters and the choice of the longest
// complete symbol. The cursor moves round in steps of 30 degrees, so the symbols keep matching,
// completing and starting again.
void BM_RecognitionPass(benchmark::State& state) {
    MemoryApp m;
    FillTable(m.app.table);
    static constexpr float kMoves[12][2] = {{25, 0},    {22, 13},  {13, 22},  {0, 25},
                                            {-13, 22},  {-22, 13}, {-25, 0},  {-22, -13},
                                            {-13, -22}, {0, -25},  {13, -22}, {22, -13}};
    int t = 0;
    const std::size_t before = bench::Allocations();
    for (auto _ : state) {
        RecognitionStep(m.app, MeasureDirection(kMoves[t][0], kMoves[t][1]));
        benchmark::DoNotOptimize(SelectLongestComplete(m.app));
        t = t == 11 ? 0 : t + 1;
    }
    RequireNoAllocation(state, bench::Allocations() - before);
}
BENCHMARK(BM_RecognitionPass);

// A pass's reading of the pointer's path with the table full: 0 new moves (the cursor polled),
// 10 (a pass at rest with a 1000 Hz mouse) and 100 (a pass held up for 0.1 s), a pixel and a
// millisecond apart, round in steps of 30 degrees, then the choice of the longest complete
// symbol. The same moves are read again in every iteration.
void BM_RecognitionPassPath(benchmark::State& state) {
    MemoryApp m;
    FillTable(m.app.table);
    const auto moves = static_cast<std::uint32_t>(state.range(0));
    Point p{500, 400};
    for (std::uint32_t k = 0; k < moves; ++k) {
        // 9 moves a direction, 3 pixels each: a step every 7 moves.
        const std::uint32_t turn = k / 9 % 12;
        static constexpr int kDx[12] = {3, 3, 1, 0, -1, -3, -3, -3, -1, 0, 1, 3};
        static constexpr int kDy[12] = {0, -1, -3, -3, -3, -1, 0, 1, 3, 3, 3, 1};
        p = {p.x + kDx[turn], p.y + kDy[turn]};
        m.sys.HookMove(p);
        ++m.sys.clock.now;
    }
    const std::uint32_t head = m.sys.path.Head();
    const std::size_t before = bench::Allocations();
    for (auto _ : state) {
        m.app.PathNext = head - moves;
        m.app.PathTimed = false;
        m.app.state.AnchorPos = {500, 400};
        FollowPointer(m.app);
        benchmark::DoNotOptimize(SelectLongestComplete(m.app));
    }
    RequireNoAllocation(state, bench::Allocations() - before);
}
BENCHMARK(BM_RecognitionPassPath)->Arg(0)->Arg(10)->Arg(100);

// The trail window of the Win32 build keeps what it is handed; here it only looks at the frame,
// so the figure is the core's own.
class CountingTrail : public TrailOverlay {
public:
    void Show(const TrailFrame& frame) override { points += frame.count - frame.drawn; }
    void Hide() override {}
    std::size_t points = 0;
};

// One trail update of a pass: a cursor sample one pixel on, a frame's time after the last one,
// with a symbol complete whose label is on the screen already. Once the buffer is full it is
// thinned, and that cost is spread in.
void BM_TrailUpdate(benchmark::State& state) {
    MemoryApp m;
    FillTable(m.app.table);
    m.app.table.Commands[0] = "C:\\Program Files\\Tool\\tool.exe";
    CountingTrail trail;
    MemorySystem& s = m.sys;
    App app{Platform{s.cursor, s.clock, s.pump, s.screen, s.dialogs, s.shell, s.desktop,
                     s.autostart, s.hooks, s.tray, s.process, trail, s.path},
            m.controls.refs, m.settings};
    app.table = m.app.table;
    m.controls.UseMouse.checked = true;
    app.state.AnchorPos = {0, 500};
    TrailStart(app, true);
    app.state.CursorPos = {100, 500};
    TrailFollow(app, 0);  // shown, with its label
    std::int32_t x = 100;
    const std::size_t before = bench::Allocations();
    for (auto _ : state) {
        app.state.CursorPos = {++x, 500 + (x & 7)};
        s.clock.now += 16;
        TrailFollow(app, 0);
        benchmark::DoNotOptimize(trail.points);
    }
    RequireNoAllocation(state, bench::Allocations() - before);
    if (!app.Trail.shown) state.SkipWithError("the trail was not shown");
    // Every iteration handed the window its new segment.
    if (trail.points < static_cast<std::size_t>(state.iterations())) {
        state.SkipWithError("updates were left out");
    }
}
BENCHMARK(BM_TrailUpdate);

// Start-up's two loads of a full file, with the App they fill.
void BM_LoadFullFile(benchmark::State& state) {
    const std::string file = FullSettingsFile();
    for (auto _ : state) {
        MemoryApp m;
        m.File() = file;
        LoadCommandList(m.settings, m.controls.MSL, m.sys.dialogs);
        LoadSymbols(m.settings, m.app.table, m.controls.List1, m.controls.List2, m.sys.dialogs);
        benchmark::DoNotOptimize(m.app.table.Count);
    }
}
BENCHMARK(BM_LoadFullFile)->Unit(benchmark::kMillisecond);

// The symbol load alone.
void BM_LoadSymbols(benchmark::State& state) {
    MemoryApp m;
    m.File() = FullSettingsFile();
    for (auto _ : state) {
        state.PauseTiming();
        m.controls.List1.Clear();
        m.controls.List2.Clear();
        state.ResumeTiming();
        LoadSymbols(m.settings, m.app.table, m.controls.List1, m.controls.List2, m.sys.dialogs);
        benchmark::DoNotOptimize(m.app.table.Count);
    }
}
BENCHMARK(BM_LoadSymbols)->Unit(benchmark::kMillisecond);

// An App whose settings file lives on disk, in a folder of its own.
struct DiskApp {
    explicit DiskApp(const std::filesystem::path& dir) : path((dir / "gesture.ini").string()) {}
    MemorySystem sys;
    MemoryControls controls;
    DiskFileStore store;
    Cp1251CodePage code_page;
    std::string path;
    SettingsFile settings{store, code_page, path};
    App app{sys.AsPlatform(), controls.refs, settings};
};

// Deleting symbol 0 of 101: the table, both lists and the file, with its replace on disk.
void BM_DeleteFirstOfFull(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "quillo_bench_deletion";
    std::filesystem::create_directories(dir);
    const std::string file = FullSettingsFile();
    DiskApp d(dir);
    d.app.state.ImageRect = {0, 0, 209, 281};
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(d.path, std::ios::binary | std::ios::trunc) << file;
        d.app.table = SymbolTable{};
        d.controls.List1.Clear();
        d.controls.List2.Clear();
        LoadSymbols(d.settings, d.app.table, d.controls.List1, d.controls.List2, d.sys.dialogs);
        d.controls.List1.SetItemIndex(0);
        d.sys.dialogs.confirmations.clear();
        d.controls.Image1.canvas.Reset();
        state.ResumeTiming();
        Button3Click(d.app);
        benchmark::DoNotOptimize(d.app.table.Count);
    }
    if (d.app.table.Count != kMaxSymbols - 1) state.SkipWithError("the symbol was not deleted");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DeleteFirstOfFull)->Unit(benchmark::kMillisecond);

// Drawing a symbol of 101 strokes on the in-memory canvas.
void BM_DrawSymbol(benchmark::State& state) {
    MemoryApp m;
    FillTable(m.app.table);
    m.controls.List1.Add("0");
    m.controls.List1.SetItemIndex(0);
    m.app.state.ImageRect = {0, 0, 209, 281};
    for (auto _ : state) {
        m.controls.Image1.canvas.Reset();
        DrawSymbol(m.app);
        benchmark::DoNotOptimize(m.app.state.PenX);
    }
    if (m.controls.Image1.canvas.lines.size() != 3 * kMaxDirections) {
        state.SkipWithError("not every stroke was drawn");
    }
}
BENCHMARK(BM_DrawSymbol)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillo
