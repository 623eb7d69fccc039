// Any bytes as gesture.ini: the start-up loads of the command list and the symbols must stay
// inside the table, keep the lists in step with it, and leave a file that loads the same again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "commands/command_text.h"
#include "fuzz_check.h"
#include "testing/memory_app.h"
#include "shell/startup_lists.h"
#include "storage/number_syntax.h"

namespace {

using namespace quillo;

void Load(MemoryApp& m) {
    LoadCommandList(m.settings, m.controls.MSL, m.sys.dialogs);
    LoadSymbols(m.settings, m.app.table, m.controls.List1, m.controls.List2, m.sys.dialogs);
}

void CheckTable(MemoryApp& m) {
    const SymbolTable& t = m.app.table;
    FUZZ_CHECK(t.Count >= 0 && t.Count <= kMaxSymbols);
    FUZZ_CHECK(m.controls.List1.Count() == t.Count);
    FUZZ_CHECK(m.controls.List2.Count() == t.Count);
    for (int i = 0; i < kMaxSymbols; ++i) {
        FUZZ_CHECK(t.Lengths[i] >= 0 && t.Lengths[i] <= kMaxDirections);
        if (i < t.Count) {
            FUZZ_CHECK(m.controls.List1.Item(i) == IntToText(i));
            FUZZ_CHECK(m.controls.List2.Item(i) == CommandDisplayText(t.Commands[i]));
            continue;
        }
        // Nothing is written past the rows in use.
        FUZZ_CHECK(t.Lengths[i] == 0 && t.Commands[i].empty());
        for (std::int32_t d : t.Directions[i]) FUZZ_CHECK(d == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryApp first;
    first.File().assign(reinterpret_cast<const char*>(data), size);
    Load(first);
    CheckTable(first);
    FUZZ_CHECK(first.store.replaces <= 1);  // at most the one replace that closes up gaps

    // The file as the load left it loads the same without another write.
    MemoryApp second;
    second.File() = first.File();
    Load(second);
    CheckTable(second);
    FUZZ_CHECK(second.store.replaces == 0);
    FUZZ_CHECK(second.controls.MSL.Count() == first.controls.MSL.Count());
    const SymbolTable& a = first.app.table;
    const SymbolTable& b = second.app.table;
    FUZZ_CHECK(a.Count == b.Count);
    FUZZ_CHECK(a.Lengths == b.Lengths && a.Directions == b.Directions && a.Commands == b.Commands);
    return 0;
}
