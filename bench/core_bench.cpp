// Speed of the work that runs in the polling loops and at start-up.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/memory/memory_app.h"
#include "storage/startup_loader.h"
#include "symbols/direction.h"

namespace quillo {
namespace {

// A settings file with the table full: 101 symbols of 101 directions, 100 command-list entries.
std::string FullSettingsFile() {
    std::string file = "[Main]\r\nNum=101\r\n";
    for (int i = 0; i < kMaxSymbols; ++i) {
        file += std::to_string(i + 1) + "=";
        for (int k = 0; k < kMaxDirections; ++k) file += std::to_string((i + k) % 12 * 30) + " ";
        file += "\r\nA" + std::to_string(i) + "=C:\\Program Files\\Tool " + std::to_string(i) +
                "\\tool.exe\r\n";
    }
    file += "[Messages]\r\nNumOfMessages=100\r\n";
    for (int k = 1; k <= 100; ++k) {
        file += std::to_string(k) + "=Entry " + std::to_string(k) + ",,keys ^c\r\n";
    }
    return file;
}

void BM_MeasureDirection(benchmark::State& state) {
    float dx = 25.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MeasureDirection(dx, 13.0f));
        dx = -dx;
    }
}
BENCHMARK(BM_MeasureDirection);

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

}  // namespace
}  // namespace quillo
