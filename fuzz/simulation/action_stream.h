// The actions of one input, drawn from its bytes behind the starting file, and the reach of
// all inputs (how many actions, starts, deletions, launches), reported when the process ends.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace quillo::sim {

// ---------------------------------------------------------------------------------------------
// The action stream.

// Every action of every input, and how far the inputs reach, reported when the process ends:
// replaying a corpus (-runs=0) measures what its inputs do.
struct ActionCount {
    ~ActionCount();
    unsigned long long total = 0;
    unsigned long long starts = 0, starts_with_entries = 0, starts_with_symbols = 0;
    unsigned long long entries_chosen = 0, entries_deleted = 0;
    unsigned long long delete_questions = 0, deletions_confirmed = 0;
    unsigned long long deletions_with_later_commands = 0, launches = 0, launches_with_ties = 0;
    unsigned long long exclusion_changes = 0, presses_in_excluded = 0, excluded_minimised = 0;
    unsigned long long excluded_restarted = 0;
    unsigned long long presses_off_primary = 0, scaled_presses = 0, long_strokes = 0;
    unsigned long long trails_thinned = 0, path_overruns = 0;
    unsigned long long session_holds_waited = 0, session_holds_refused = 0, long_start_waits = 0;
};
extern ActionCount g_action_count;

// A choice among `old_count` values that has grown by `added` more, keeping the meaning of the
// bytes that chose among the old ones (so the committed corpus keeps its meaning): one byte, its
// highest `added` values for the new choices (old_count, old_count + 1, ...), every other value
// taken as before (modulo old_count).
inline int GrownChoice(FuzzedDataProvider& f, int old_count, int added) {
    const int b = f.ConsumeIntegral<std::uint8_t>();
    if (b >= 256 - added) return old_count + (b - (256 - added));
    return b % old_count;
}

struct Input {
    explicit Input(const std::uint8_t* data, std::size_t size) : fdp(data, size) {}
    ~Input() { g_action_count.total += static_cast<unsigned long long>(actions); }
    FuzzedDataProvider fdp;
    int actions = 0;
    bool Exhausted() { return fdp.remaining_bytes() == 0; }
};

}  // namespace quillo::sim
