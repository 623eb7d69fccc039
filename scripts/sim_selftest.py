#!/usr/bin/env python3
"""How soon the whole-program simulation finds faults of the kind a developer makes.

Copies the checked-in sources into a scratch folder, builds the app_actions simulation there once
(clang, sanitizers, as scripts/fuzz.sh does), then plants one one-line fault at a time, rebuilds,
and runs the simulation on a fresh corpus until it fails or its time is up. Prints, per fault,
the seconds until the first failure and what failed, or that it was not found. The sources of
this checkout are never touched. Not part of ./test.sh: a full round takes FAULTS x SECONDS.

    scripts/sim_selftest.py [--seconds N] [--seeds settings|actions] [--only NAME,...] [--keep DIR]

  --seeds settings   start from the settings-file seeds only: measures the simulation's reach
                     (default)
  --seeds actions    start from the committed app_actions corpus: its regression cases should
                     find each fault within the first second
  --list             names the faults and exits
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

# name, file, the line as it stands (stripped, must occur once), the line with the fault
FAULTS = [
    ("unchanged_file_rewritten", "src/storage/settings_file.cpp",
     "if (!edit(loaded.doc)) return;  // the file already says so",
     "edit(loaded.doc);"),
    ("entry_count_stale_after_closing_gaps", "src/storage/startup_loader.cpp",
     "settings.WriteNumber(keys::kMessages, keys::kEntryCount, "
     "static_cast<std::int32_t>(raw.size()));",
     "settings.WriteNumber(keys::kMessages, keys::kEntryCount, n);"),
    ("entry_delete_keeps_last_entry", "src/commands/command_list.cpp",
     "for (int k = i + 2; k <= c; ++k) {",
     "for (int k = i + 2; k < c; ++k) {"),
    ("symbol_delete_moves_only_present_commands", "src/symbols/deletion.cpp",
     "settings.WriteText(keys::kMain, keys::CommandKey(i - 1),",
     "if (settings.KeyExists(keys::kMain, keys::CommandKey(i))) "
     "settings.WriteText(keys::kMain, keys::CommandKey(i - 1),"),
    ("symbol_count_written_as_row", "src/symbols/recorder.cpp",
     "app.settings.WriteNumber(keys::kMain, keys::kSymbolCount, table.Count);",
     "app.settings.WriteNumber(keys::kMain, keys::kSymbolCount, row);"),
    ("held_up_pass_reads_only_the_newest_move", "src/symbols/pointer_walk.h",
     "if (moved && (!app.PathTimed || held.time - app.PathTime >= pass_ms)) {",
     "if (false) {"),
    ("later_of_equally_long_symbols", "src/symbols/recogniser.cpp",
     "if (table.Lengths[i] > 0 && p == table.Lengths[i] && p > best_length) {",
     "if (table.Lengths[i] > 0 && p == table.Lengths[i] && p >= best_length) {"),
    ("button_code_after_replay_off_by_one", "src/input/hook_bridge.cpp",
     "app.sys.hooks.SetButtonCode(ChosenButtonCode(app));",
     "app.sys.hooks.SetButtonCode(ChosenButtonCode(app) + 1);"),
    ("fade_time_negated", "src/shell/tray_and_fading.cpp",
     "return static_cast<std::int32_t>(app.sys.clock.TickCount() - start);",
     "return -static_cast<std::int32_t>(app.sys.clock.TickCount() - start);"),
    ("shift_release_never_confirmed", "hookra/gesture_filter.cpp",
     "if ((shiftKeysDown & kBits[i]) == 0) shift_[i] = KeyState::Up;",
     "if ((shiftKeysDown & kBits[i]) == 0) continue;"),
    ("press_passed_ahead_of_its_replay", "hookra/gesture_filter.cpp",
     "settings.programBusy && !ReplayPending(event.button, settings.now);",
     "settings.programBusy;"),
    ("busy_watch_not_restarted_after_idle", "hookra/gesture_filter.cpp",
     "if (posted_ == taken_) since_ = now;",
     "(void)now;"),
    ("busy_after_500_ms", "hookra/hook_protocol.h",
     "inline constexpr std::uint32_t kBusyAfterMs = 250;",
     "inline constexpr std::uint32_t kBusyAfterMs = 500;"),
    ("report_taken_never_counted", "src/input/hook_bridge.cpp",
     "app.sys.hooks.ReportTaken();",
     "(void)ui;"),
    ("script_failure_never_shown", "parser/script_engine.cpp",
     "if (!RunActions(parsed, *executor, &reason, wording)) host.failed(reason);",
     "RunActions(parsed, *executor, &reason, wording);"),
    ("script_queue_one_past_its_bound", "parser/script_queue.cpp",
     "if (jobs_.size() >= max_waiting_) return false;",
     "if (jobs_.size() > max_waiting_) return false;"),
    ("last_statement_of_a_script_not_run", "parser/run_script.cpp",
     "for (std::size_t i = 0; i < parsed.actions.size(); ++i) {",
     "for (std::size_t i = 0; i + 1 < parsed.actions.size(); ++i) {"),
    ("trail_left_up_while_closing", "src/shell/startup.cpp",
     "HideTrail(app);",
     ";"),
    ("trail_kept_when_switched_off", "src/symbols/trail.cpp",
     "if (!on) HideTrail(app);",
     ";"),
    ("leftover_of_a_halfway_replace_never_put_back", "src/storage/settings_file.cpp",
     "if (read.status == FileRead::Status::Missing && store_.RestoreLeftover(path_)) {",
     "if (false && store_.RestoreLeftover(path_)) {"),
    ("stroke_with_a_lost_release_still_fires", "src/symbols/recogniser.cpp",
     "const bool fires = best >= 0 && !app.table.Commands[best].empty() && !app.StrokeLost;",
     "const bool fires = best >= 0 && !app.table.Commands[best].empty();"),
    ("excluded_front_window_not_looked_up", "hookra/gesture_filter.cpp",
     "if (state.pids[k] == front.pid) return true;",
     "if (state.pids[k] == front.pid) return false;"),
    ("excluded_entry_twice_in_other_case", "src/input/excluded_programs.cpp",
     "if (SameFileName(list[i], text)) return static_cast<int>(i);",
     "if (list[i] == text) return static_cast<int>(i);"),
]


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, **kw)


def plant(path, old, new):
    """Replaces the one line that reads `old` (blanks around it kept); returns the original."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    lines = text.split("\n")
    hits = [k for k, line in enumerate(lines) if line.strip() == old]
    if len(hits) != 1:
        sys.exit("%s: the line to change occurs %d times: %s" % (path, len(hits), old))
    k = hits[0]
    indent = lines[k][:len(lines[k]) - len(lines[k].lstrip())]
    lines[k] = indent + new
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    return text


def first_failure(log):
    for line in log.splitlines():
        if "invariant failed" in line or "ERROR:" in line or "runtime error" in line:
            return line.strip()[:150]
    return "(failed; see the log)"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--seconds", type=int, default=120)
    ap.add_argument("--seeds", choices=["settings", "actions"], default="settings")
    ap.add_argument("--only", default="")
    ap.add_argument("--keep", default="")
    ap.add_argument("--list", action="store_true")
    args = ap.parse_args()
    if args.list:
        for name, path, _, _ in FAULTS:
            print("%-45s %s" % (name, path))
        return 0
    chosen = [f for f in FAULTS if not args.only or f[0] in args.only.split(",")]

    root = subprocess.run(["git", "rev-parse", "--show-toplevel"], check=True,
                          capture_output=True, text=True).stdout.strip()
    scratch = args.keep or tempfile.mkdtemp(prefix="quillo-selftest-")
    src = os.path.join(scratch, "src")
    build = os.path.join(scratch, "build")
    files = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"], cwd=root, check=True,
                           capture_output=True).stdout.decode().split("\0")
    for rel in filter(None, files):
        target = os.path.join(src, rel)
        with open(os.path.join(root, rel), "rb") as f:
            data = f.read()
        if os.path.exists(target):
            with open(target, "rb") as f:
                if f.read() == data:
                    continue
        # Written anew, with the time of now: a kept build (--keep) sees every file that changed,
        # also one whose planted fault it built last.
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(data)
    if not os.path.exists(os.path.join(build, "CMakeCache.txt")):
        run(["cmake", "-S", src, "-B", build, "-DCMAKE_CXX_COMPILER=clang++",
             "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DQUILLO_BUILD_FUZZERS=ON"],
            stdout=subprocess.DEVNULL)
    target = os.path.join(build, "fuzz", "app_actions_fuzzer")
    seeds = os.path.join(src, "fuzz", "corpus",
                         "settings_file" if args.seeds == "settings" else "app_actions")
    print("%d faults, %d s each, from the %s seeds (scratch: %s)"
          % (len(chosen), args.seconds, args.seeds, scratch), flush=True)

    found = 0
    for name, rel, old, new in chosen:
        path = os.path.join(src, rel)
        original = plant(path, old, new)
        try:
            run(["cmake", "--build", build, "-j1", "--target", "app_actions_fuzzer"],
                stdout=subprocess.DEVNULL)
            corpus = os.path.join(scratch, "corpus-" + name)
            shutil.rmtree(corpus, ignore_errors=True)
            shutil.copytree(seeds, corpus)
            start = time.monotonic()
            proc = subprocess.run(
                [target, "-max_total_time=%d" % args.seconds, "-max_len=4096", "-len_control=0",
                 "-timeout=10", "-rss_limit_mb=2048",
                 "-artifact_prefix=%s/" % scratch, corpus],
                capture_output=True, text=True, errors="replace")
            took = time.monotonic() - start
        finally:
            with open(path, "w", encoding="utf-8") as f:
                f.write(original)
        if proc.returncode != 0:
            found += 1
            print("%-45s found in %6.1f s: %s" % (name, took, first_failure(proc.stderr)),
                  flush=True)
        else:
            print("%-45s not found in %d s" % (name, args.seconds), flush=True)
    print("%d of %d found" % (found, len(chosen)))
    if not args.keep:
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
