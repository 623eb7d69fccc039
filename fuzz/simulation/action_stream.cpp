// The reach of all inputs, printed when the process ends.
#include "action_stream.h"

#include <cstdio>

namespace quillo::sim {

// The one counter object for the whole process. Its static lifetime lets the counts add up over
// all inputs, and its destructor prints them at normal exit. A failed FUZZ_CHECK ends in
// std::abort, which runs no static destructors, so such a run prints no report.
ActionCount g_action_count;

ActionCount::~ActionCount() {
    // Each Input adds its actions to the total only when it is destroyed.
    std::fprintf(stderr, "app_actions: %llu actions executed\n", total);
    // The arguments are matched to the text by position alone, so a new count needs its %llu and
    // its argument at the same place in both lists. All fields are unsigned long long, as %llu
    // requires.
    std::fprintf(stderr,
                 "app_actions reach: %llu starts, %llu of them with command-list entries, "
                 "%llu with 3 symbols or more; %llu command-list entries chosen, %llu deleted; "
                 "%llu delete questions, %llu answered OK, %llu of those with commands on "
                 "later rows; %llu launches, %llu of them chosen among equally long "
                 "symbols; %llu changes of the excluded programs, %llu presses of the gesture "
                 "button in an excluded program's window, %llu of its windows minimised, %llu of "
                 "its programs started again; %llu "
                 "presses at negative coordinates, %llu on a monitor above 100 %%; %llu strokes "
                 "of 1,000 moves or more, %llu trails "
                 "thinned, %llu passes that found the pointer's path run over; %llu "
                 "holds of the file during a session waited out, %llu refused; %llu starts that "
                 "waited nearly two seconds for the file\n",
                 starts, starts_with_entries, starts_with_symbols, entries_chosen, entries_deleted,
                 delete_questions, deletions_confirmed, deletions_with_later_commands, launches,
                 launches_with_ties, exclusion_changes, presses_in_excluded, excluded_minimised,
                 excluded_restarted, presses_off_primary, scaled_presses, long_strokes,
                 trails_thinned, path_overruns, session_holds_waited, session_holds_refused,
                 long_start_waits);
}

}  // namespace quillo::sim
