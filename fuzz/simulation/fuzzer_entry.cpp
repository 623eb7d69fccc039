// The libFuzzer entry point of the whole-program simulation: an input's bytes up to the first
// NUL are the gesture.ini the program starts from, the rest decide its actions; a process that
// ends is started again on the same file. Below it, the mutator that keeps the two parts apart.
//
// The program runs on the in-memory platform, driven by everything a user, the hook library, the
// timer and the disk can do, in any order (so the settings-file corpus seeds this target as it
// is). Nested loops run as they do in the program: every pump of the message queue takes the next
// action, so actions arrive inside recordings, recognitions, playbacks, start-point moves, fades
// and message boxes. After every action the invariants of the whole program are checked; a
// failure aborts with its message.
//
//   QUILLO_SIM_PRINT=1 app_actions_fuzzer FILE   replays FILE as a readable list of actions
//   QUILLO_SIM_SKIP=name,...                     leaves out the named checks or actions
//                                                (support.h); by default everything is checked
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "action_chunks.h"
#include "program.h"

using namespace quillo;
using namespace quillo::sim;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t ini_size = nul != nullptr ? static_cast<std::size_t>(nul - data) : size;
    const std::size_t rest = nul != nullptr ? size - ini_size - 1 : 0;
    Input input(nul != nullptr ? nul + 1 : data + size, rest);

    std::map<std::string, std::string> files;
    StartFault fault = StartFault::None;
    files["gesture.ini"].assign(reinterpret_cast<const char*>(data), ini_size);
    Print(0, "gesture.ini at the start (%zu bytes):\n%s", ini_size, files["gesture.ini"].c_str());
    const int pump_limit = static_cast<int>(rest) * kPumpsPerInputByte + 4 * kWindDownPumps;

    // The program runs until the input is used up; an Exit or a close ends its process, and a
    // new start on the same file takes the rest of the input.
    std::unique_ptr<SymbolTable> saved;
    for (int start = 0;; ++start) {
        if (start > 0) Print(0, "-- Quillo starts again");
        auto program = std::make_unique<Program>(input, files, fault);
        program->SetPumpLimit(pump_limit);
        program->ExpectAfterStart(std::move(saved));
        try {
            program->Run();
            return 0;
        } catch (const ProcessEnded&) {
            SimStore& store = program->store();
            Print(0, store.cut ? "-- the process died in the middle of a write"
                               : "-- the process ended");
            saved = program->SavedTable();
            files = store.files;
            fault = store.next_start;
            // A write cut short leaves its temporary file beside the whole file it would have
            // replaced: the next start never takes it, and its first write removes it.
            if (store.cut) files.erase("gesture.ini.tmp");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "*** an exception left the program: %s\n", e.what());
            std::abort();
        }
        if (input.Exhausted()) return 0;
    }
}

// Mutations keep the two parts of an input apart. A NUL that a mutation put into the starting
// file would cut it there and hand its tail (the command lines, the [Messages] section) to the
// actions; so the file is mutated on its own and never gains a NUL, and the actions are mutated
// on their own behind it. Crossing over with other inputs happens within each part.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t max_size, unsigned int seed) {
    std::minstd_rand random(seed);
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t file = nul != nullptr ? static_cast<std::size_t>(nul - data) : size;
    if (file + 1 >= max_size) return LLVMFuzzerMutate(data, size, max_size);
    if (nul == nullptr) {
        // A settings file alone: its actions begin.
        data[file] = 0;
        data[file + 1] = static_cast<std::uint8_t>(random());
        return file + 2;
    }
    const std::size_t actions = size - file - 1;
    // The excluded programs and the desktop are the two kinds of one byte value each (254, 255):
    // a byte-level mutation makes one once in 256 tries. One mutation in eight writes one of
    // them over a byte of the actions (a kind byte about every third byte), its first choice
    // (read next, so the byte before it) at random.
    if (actions > 0 && random() % 8 == 0) {
        const std::size_t at = file + 1 + random() % actions;
        data[at] = static_cast<std::uint8_t>(254 + random() % 2);
        if (at > file + 1) data[at - 1] = static_cast<std::uint8_t>(random());
        return size;
    }
    // One mutation in eight appends a whole action (one of the dictionary's) as the input's
    // last: the actions are read from the end backwards, so the bytes right behind the NUL are
    // read last, and an action put there lands aligned however the others read. One in four of
    // those is a scene of several actions.
    if (random() % 8 == 0) {
        constexpr std::size_t kChunks = sizeof kActionChunkSizes;
        std::size_t at = 0;
        const std::size_t chunk = random() % 4 == 0 ? kChunks - 1 - random() % kActionScenes
                                                    : random() % kChunks;
        for (std::size_t k = 0; k < chunk; ++k) at += kActionChunkSizes[k];
        const std::size_t length = kActionChunkSizes[chunk];
        if (size + length <= max_size) {
            std::memmove(data + file + 1 + length, data + file + 1, actions);
            std::memcpy(data + file + 1, kActionChunkBytes + at, length);
            return size + length;
        }
    }
    if (file == 0 || actions == 0 || random() % 4 != 0) {
        return file + 1 + LLVMFuzzerMutate(data + file + 1, actions, max_size - file - 1);
    }
    const std::vector<std::uint8_t> kept(data + file + 1, data + size);
    std::size_t mutated = LLVMFuzzerMutate(data, file, max_size - actions - 1);
    std::replace(data, data + mutated, std::uint8_t{0}, std::uint8_t{'\n'});
    data[mutated] = 0;
    std::copy(kept.begin(), kept.end(), data + mutated + 1);
    return mutated + 1 + actions;
}
