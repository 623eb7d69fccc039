#!/usr/bin/env python3
"""How soon the whole-program simulation finds faults of the kind a developer makes.

Copies the checked-in sources into a scratch folder, builds the app_actions simulation there once
(clang, sanitizers, as scripts/fuzz.sh does), then plants one one-line fault at a time, rebuilds,
and runs the simulation on a fresh corpus until it fails or its time is up. Prints, per fault,
the seconds until the first failure and what failed, or that it was not found. The sources of
this checkout are never touched. Not part of ./test.sh: a full round takes FAULTS x SECONDS.

Two kinds of faults. By default the hand-written ones of FAULTS below, each written with a check
of the simulation in mind. With --blind REV, faults made mechanically, without a look at the
checks: the code lines that `git diff REV -- src hookra` shows added or changed (those the
simulation compiles) are mutated by a small fixed set of operators (a relational operator flipped,
&& and || swapped, a constant one up or down, true and false swapped, an if's condition negated,
a plain call dropped, + and - swapped), and a reproducible random sample of them is planted.

With --blind REV --units-only, the simulation is left out altogether (no clang build, no runs):
the mutants come from the lines changed in the files the unit tests compile (quillo_tests: the
layer libraries, src/native and the tests; hookra_tests: hookra_core; parser_tests: parser_core;
again as the include closure, without src/win32, src/testing, hookra.cpp and parser.dll's own
files), and each is built into the unit test programs and run there: killed or survived.

    scripts/sim_selftest.py [--seconds N] [--seeds settings|actions] [--only NAME,...] [--keep DIR]
    scripts/sim_selftest.py --blind REV [--sample N] [--seed S] [--unit] [--markdown]
                            [--seconds N] [--seeds ...] [--only M01,...] [--keep DIR]
    scripts/sim_selftest.py --blind REV --units-only [--sample N] [--seed S] [--markdown]
                            [--only M01,...] [--keep DIR]

  --seeds settings   start from the settings-file seeds only: measures the simulation's reach
                     (default)
  --seeds actions    start from the committed app_actions corpus: its regression cases should
                     find each fault within the first second
  --list             names the faults (with --blind: the sampled mutants, file:line, the line
                     before and after) and exits
  --keep DIR         scratch folder kept between runs (its builds are reused)
  --blind REV        plant mutants of the lines changed since the git revision REV
  --sample N         how many mutants to plant, picked at random (default 20; 0: all)
  --seed S           the seed of that pick: the same seed gives the same list (default 1)
  --unit             also build the unit tests (quillo_tests, hookra_tests; native gcc build in
                     the scratch folder) and run them against each mutant: killed or survived
  --units-only       (with --blind) no simulation: the mutants of the lines the unit tests
                     compile, each built into quillo_tests, hookra_tests and parser_tests and run
                     (a killed one names every test that failed); ends with "the unit tests
                     killed K of M (compiling)"
  --only M01,...     (with --blind) of the sampled mutants, plant only those, in that order: a
                     rerun of some of them, under the same ids
  --markdown         print the table of the mutants in Markdown as well
"""
import argparse
import contextlib
import os
import random
import re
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
    ("full_screen_never_told_to_the_library", "src/input/hook_bridge.cpp",
     "app.sys.hooks.SetFullScreen(1);",
     ";"),
    ("gesture_press_toggles_a_running_recognition", "src/input/hook_bridge.cpp",
     "s.Stopped = true;",
     ";"),
    ("dropped_hook_never_put_back", "src/input/hook_watch.cpp",
     "PutHooksInAgain(app, sighting);",
     ";"),
    ("recognition_end_leaves_waiting_shown", "src/symbols/recogniser.cpp",
     "ShowRecogniserState(app_);",
     ";"),
    ("closing_click_after_the_recogniser_stopped", "src/symbols/recogniser.cpp",
     "if (!app.state.Stopped) app.ui.Button1.PerformClick();",
     "app.ui.Button1.PerformClick();"),
    ("language_change_shows_start_while_waiting", "src/shell/localisation.cpp",
     "ShowRecogniserState(app);",
     "ui.Button1.SetCaption(caption(CaptionTarget::Button1));"),
    ("leftover_not_put_back_after_a_wait", "src/storage/settings_file.cpp",
     "read = ReadOrRestore();",
     "read = store_.Read(path_);"),
    ("trail_thinning_reads_past_its_points", "src/model/trail_path.cpp",
     "for (std::size_t i = 2; i < count_; i += 2) points_[kept++] = points_[i];",
     "for (std::size_t i = 2; i <= count_; i += 2) points_[kept++] = points_[i % kCapacity];"),
    ("path_reader_trusts_the_entry_being_rewritten", "hookra/pointer_path.h",
     "inline constexpr std::uint32_t kPathKept = kPathCapacity - 1;",
     "inline constexpr std::uint32_t kPathKept = kPathCapacity + 1;"),
    ("every_read_counts_as_a_give_up", "src/storage/settings_file.cpp",
     "gave_up_ = false;",
     "gave_up_ = true;"),
    ("excluded_entry_twice_in_other_case", "src/input/excluded_programs.cpp",
     "if (SameFileName(list[i], text)) return static_cast<int>(i);",
     "if (list[i] == text) return static_cast<int>(i);"),
    ("program_in_front_noted_once", "src/input/excluded_programs.cpp",
     "app.ProgramInFront.window = front;",
     "if (app.ProgramInFront.known) return;\n    app.ProgramInFront.window = front;"),
    ("library_told_only_of_new_processes", "src/input/excluded_programs.cpp",
     "if (SameExcluded(excluded, app.ExcludedShared)) return;",
     "if (excluded.pids == app.ExcludedShared.pids || SameExcluded(excluded, app.ExcludedShared))"
     " return;"),
    ("exclude_key_of_any_length_read_as_a_number", "src/storage/exclude_list.cpp",
     "if (key.empty() || key.size() > 10 || key[0] == '0' ||",
     "if (key.empty() || key[0] == '0' ||"),
    ("exclude_list_unread_at_start_written_over", "src/input/excluded_programs.cpp",
     "app.ExcludedListRead = !app.settings.LastReadFailed() && !app.settings.ReadOnlySession();",
     "app.ExcludedListRead = !app.settings.LastReadFailed() || !app.settings.ReadOnlySession();"),
    # The list taken as read before start-up has read it: a change made while a start-up box is
    # up writes the section without the file's entries.
    ("exclude_list_taken_as_read_before_start_up_reads_it", "src/core/app.h",
     "bool ExcludedListRead = false;",
     "bool ExcludedListRead = true;"),
    # The stroke's release counts only once its handler has pumped: a look for unseen input in
    # that pump loses a stroke whose release had come.
    ("release_in_hand_only_after_the_handler_pumps", "src/core/lost_release.cpp",
     "!app.ReleaseInHand) {",
     "true) {"),
    # A letter of more than one byte at the end of a name read as its bytes: the name typed
    # again in capitals is listed twice.
    ("exclude_fold_reads_a_last_letter_as_bytes", "src/storage/exclude_list.cpp",
     "if (length > 1 && i + length <= text.size()) {",
     "if (length > 1 && i + length < text.size()) {"),
    # The library told of new processes only when the windows changed too: an excluded program
    # started again, its window where it was, is no longer excluded in front.
    ("library_not_told_of_a_new_process_in_the_same_windows", "src/input/excluded_programs.cpp",
     "if (a.pids != b.pids || a.windows.size() != b.windows.size()) return false;",
     "if (a.pids != b.pids && a.windows.size() != b.windows.size()) return false;"),
    # A program chosen among the running ones added by its full path, not its file name: the
    # same program installed elsewhere is no longer excluded.
    ("chosen_program_added_by_its_path", "src/shell/excluded_dialog.cpp",
     "return AddExcludedProgram(app, NameOf(chosen));",
     "return AddExcludedProgram(app, chosen.path.empty() ? NameOf(chosen) : chosen.path);"),
    # A change of a list the session never read, made while the file cannot be read, written
    # once the file can be: the entries the session never saw are lost.
    ("excluded_change_written_though_its_list_was_not_taken", "src/input/excluded_programs.cpp",
     "app.settings.RefuseAfterFailedRead();",
     "if (app.settings.LastReadFailed()) return true;"),
    # A symbol deleted while a recognition waits: its stroke's progress stays on the row, and
    # the symbol moved up onto it fires though it was never drawn.
    ("deletion_leaves_the_progress_on_its_row", "src/symbols/deletion.cpp",
     "app.Progress[i - 1] = app.Progress[i];",
     ";"),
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


def plant_at(path, number, before, after):
    """Replaces line `number` (1-based), which must read `before`, by `after`; returns the text."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    lines = text.split("\n")
    if lines[number - 1] != before:
        sys.exit("%s:%d does not read as listed: %s" % (path, number, before.strip()))
    lines[number - 1] = after
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    return text


@contextlib.contextmanager
def mutant_planted(src, m):
    """The mutant `m` planted in the scratch sources `src` while the block runs; the file is put
    back afterwards, also when the block fails."""
    path = os.path.join(src, m["file"])
    original = plant_at(path, m["line"], m["before"], m["after"])
    try:
        yield
    finally:
        with open(path, "w", encoding="utf-8") as f:
            f.write(original)


def first_failure(log):
    """The first line of a fuzzer's log that says what failed."""
    for line in log.splitlines():
        if "invariant failed" in line or "ERROR:" in line or "runtime error" in line:
            return line.strip()[:150]
    return "(failed; see the log)"


# ---------------------------------------------------------------------------------------------
# Scratch folder and builds


def copy_sources(root, src):
    """Copies the checkout's files (tracked and untracked, not ignored) into `src`, rewriting
    only those that differ."""
    files = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                           cwd=root, check=True, capture_output=True).stdout.decode().split("\0")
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


def configure(src, build, compiler, option):
    """Configures a build of `src` in `build` with that compiler and QUILLO_BUILD_<option>=ON,
    unless it is configured already."""
    if not os.path.exists(os.path.join(build, "CMakeCache.txt")):
        run(["cmake", "-S", src, "-B", build, "-DCMAKE_CXX_COMPILER=" + compiler,
             "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DQUILLO_BUILD_%s=ON" % option],
            stdout=subprocess.DEVNULL)


def build_targets(build, targets):
    """Builds the targets one job at a time; True when they built."""
    proc = subprocess.run(["cmake", "--build", build, "-j1", "--target"] + targets,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return proc.returncode == 0


def run_simulation(target, seeds, scratch, name, seconds):
    """Runs the simulation on a fresh copy of the seeds for at most `seconds`; returns
    (found, seconds taken, first failure line, the failing input). The failing input is kept in
    the scratch folder as NAME-crash-... (or -timeout-, -leak-)."""
    corpus = os.path.join(scratch, "corpus-" + name)
    shutil.rmtree(corpus, ignore_errors=True)
    shutil.copytree(seeds, corpus)
    # The dictionary of whole actions, from the copy of the sources beside the build.
    dictionary = os.path.join(scratch, "src", "fuzz", "app_actions.dict")
    start = time.monotonic()
    proc = subprocess.run(
        [target, "-max_total_time=%d" % seconds, "-max_len=4096", "-len_control=0",
         "-dict=" + dictionary, "-timeout=10", "-rss_limit_mb=2048",
         "-artifact_prefix=%s/%s-" % (scratch, name), corpus],
        capture_output=True, text=True, errors="replace")
    took = time.monotonic() - start
    shutil.rmtree(corpus, ignore_errors=True)
    if proc.returncode != 0:
        written = re.findall(r"Test unit written to (\S+)", proc.stderr)
        return True, took, first_failure(proc.stderr), written[0] if written else ""
    return False, took, "", ""


def fails_unmutated(unmutated, artifact):
    """Whether the simulation built from the unchanged sources fails on that input too: the
    failure is then not the planted fault's."""
    if not artifact or not os.path.exists(artifact):
        return False
    try:
        proc = subprocess.run([unmutated, artifact], capture_output=True, timeout=120)
    except subprocess.TimeoutExpired:
        return True
    return proc.returncode != 0


def run_unit_tests(build, scratch, programs, every_failure=False):
    """Runs those unit test programs of the unit build (names of UNIT_PROGRAMS), the first
    failing one last; returns (killed, what failed): its first failing test, or with
    every_failure all of them."""
    work = os.path.join(scratch, "unit-run")
    for name in programs:
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        try:
            proc = subprocess.run([os.path.join(build, UNIT_PROGRAMS[name]), "--gtest_brief=1"],
                                  cwd=work,
                                  capture_output=True, text=True, errors="replace", timeout=120)
        except subprocess.TimeoutExpired:
            return True, name + ": still running after 120 s"
        if proc.returncode != 0:
            failed = re.findall(r"^\[  FAILED  \] (\S+)", proc.stdout, re.M)
            if failed:
                names = list(dict.fromkeys(failed)) if every_failure else failed[:1]
                return True, "%s: %s" % (name, ", ".join(names))
            return True, "%s: exit %d" % (name, proc.returncode)
    return False, ""


# ---------------------------------------------------------------------------------------------
# Blind faults: the changed lines and their mutants

# Where an #include "..." may point, besides the including file's folder.
INCLUDE_DIRS = ["src", ".", "hookra", "parser", "fuzz/simulation"]
# Compiled into the simulation but not the program's own code: its lines are never mutated.
NOT_MUTATED = ("src/testing/",)


def include_closure(root, sources):
    """The files that `sources` (paths relative to `root`) are and include, transitively."""
    todo, seen = list(sources), set()
    while todo:
        rel = todo.pop()
        if rel in seen:
            continue
        seen.add(rel)
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            for name in re.findall(r'^\s*#\s*include\s+"([^"]+)"', f.read(), re.M):
                for base in [os.path.dirname(rel)] + INCLUDE_DIRS:
                    cand = os.path.normpath(os.path.join(base, name))
                    if os.path.isfile(os.path.join(root, cand)):
                        todo.append(cand)
                        break
    return seen


def listed(root, folder, keep=lambda rel: True):
    """The .cpp files under `folder` (relative to `root`) for which keep(path) holds."""
    for top, _, names in os.walk(os.path.join(root, folder)):
        for n in sorted(names):
            rel = os.path.relpath(os.path.join(top, n), root)
            if n.endswith(".cpp") and keep(rel):
                yield rel


# The Windows-only sources of the script engine (parser.dll), outside parser_core.
PARSER_WINDOWS = ("parser/parser_dll.cpp", "parser/win32_executor.cpp")


def simulated_files(root):
    """The files of src/ and hookra/ that app_actions_fuzzer compiles (fuzz/CMakeLists.txt: the
    layer libraries, quillo_testing, hookra_core, parser_core and the simulation): the include
    closure of their sources. src/win32, src/native and Hookra.dll's own files stay out."""
    todo = list(listed(root, "src", lambda r: not r.startswith(("src/win32/", "src/native/"))))
    todo += ["hookra/gesture_filter.cpp"]
    todo += list(listed(root, "parser", lambda r: r not in PARSER_WINDOWS))
    todo += list(listed(root, "fuzz/simulation"))
    return {f for f in include_closure(root, todo)
            if f.startswith(("src/", "hookra/")) and not f.startswith(NOT_MUTATED)}


# The unit test programs (tests/unit, tests/hookra, tests/parser), where their binaries lie in a
# build, and the folders of the program's code they compile.
UNIT_PROGRAMS = {"quillo_tests": "tests/unit/quillo_tests",
                 "hookra_tests": "tests/hookra/hookra_tests",
                 "parser_tests": "tests/parser/parser_tests"}


def unit_test_files(root):
    """The files of src/, hookra/ and parser/ that the unit test programs compile: quillo_tests
    (the layer libraries, quillo_testing, quillo_native and the tests), hookra_tests (hookra_core)
    and parser_tests (parser_core), as the include closure of their sources. src/win32,
    Hookra.dll's own files and parser.dll's stay out; so does src/testing, the tests'
    in-memory platform."""
    todo = list(listed(root, "src", lambda r: not r.startswith("src/win32/")))
    todo += ["hookra/gesture_filter.cpp"]
    todo += list(listed(root, "parser", lambda r: r not in PARSER_WINDOWS))
    for folder in ("tests/unit", "tests/hookra", "tests/parser"):
        todo += list(listed(root, folder, lambda r: r.endswith("_test.cpp")))
    return {f for f in include_closure(root, todo)
            if f.startswith(("src/", "hookra/", "parser/")) and not f.startswith(NOT_MUTATED)}


def literal_spans(code):
    """The positions inside string and character literals, and where a // comment starts."""
    inside, quote, k = set(), None, 0
    while k < len(code):
        c = code[k]
        if quote:
            inside.add(k)
            if c == "\\":
                inside.add(k + 1)
                k += 1
            elif c == quote:
                quote = None
        elif c in "\"'" and not (c == "'" and k > 0 and code[k - 1].isalnum()):
            quote = c
            inside.add(k)
        elif code.startswith("//", k):
            return inside, k
        k += 1
    return inside, len(code)


def is_code_line(text):
    """A line worth mutating: not blank, a comment, a preprocessor line or braces alone."""
    _, end = literal_spans(text)
    code = text[:end].strip()
    if not code or code.startswith(("/*", "*", "#")):
        return False
    return not re.fullmatch(r"[{}();,\s]*|\}?\s*else\s*\{?|(public|private|protected):", code)


def changed_lines(root, rev, compiled):
    """(file, line number, text) of each code line that `git diff REV -- src hookra parser` shows
    added or changed in the checkout, in the files of `compiled`."""
    diff = subprocess.run(["git", "diff", "-U0", "--no-color", "--no-ext-diff", rev, "--",
                           "src", "hookra", "parser"], cwd=root, check=True, capture_output=True,
                          text=True, errors="replace").stdout
    path, number, header, out = None, 0, False, []
    for line in diff.splitlines():
        if line.startswith("diff --git"):
            path, header = None, True
        elif header and line.startswith("+++ "):
            path = line[6:] if line.startswith("+++ b/") else None
        elif line.startswith("@@"):
            header = False
            number = int(re.match(r"@@ -\S+ \+(\d+)", line).group(1))
        elif not header and line.startswith("+"):
            if path in compiled and is_code_line(line[1:]):
                out.append((path, number, line[1:]))
            number += 1
    return out


# Operators: (name, pattern); the replacement of a match is given by swap().
RELATIONAL = {"<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "=="}
OPERATORS = [
    ("relational", r"(?<=\s)(<=|>=|==|!=|<|>)(?=\s)"),
    ("logical", r"(?<=\s)(&&|\|\|)(?=\s)"),
    ("constant", r"(?<![\w.'])(0[xX][0-9a-fA-F]+|\d+)(?=[uUlL]*(?![\w.']))"),
    ("boolean", r"\b(true|false)\b"),
    ("arithmetic", r"(?<=\s)([+-])(?=\s)"),
]
KEYWORDS = ("return", "case", "delete", "throw", "goto", "using", "typedef", "static_assert",
            "co_return", "new", "else", "do")


def array_size(code, at):
    """Whether the number at `at` is the size of an array in a declaration."""
    before = code[:at]
    if re.search(r"\barray<[^<>]*$", before):
        return True
    m = re.match(r"\s*(?:(?:static|constexpr|const|inline|thread_local)\s+)*([\w:<>, ]+?)[\s*&]+"
                 r"\w+\s*\[\s*$", before)
    return bool(m) and m.group(1).split()[0] not in KEYWORDS


def matching_paren(code, open_at):
    """The index of the parenthesis that closes the one at `open_at`, or -1."""
    depth = 0
    for k in range(open_at, len(code)):
        depth += {"(": 1, ")": -1}.get(code[k], 0)
        if depth == 0:
            return k
    return -1


def plain_call(code, previous):
    """Whether the line is a statement of its own that only calls: `a.b->f(x, g(y));`."""
    stmt = code.strip()
    m = re.match(r"([A-Za-z_][\w:.\->\[\]]*)\(", stmt)
    if not m or not stmt.endswith(");") or m.group(1).split(":")[0] in KEYWORDS:
        return False
    if matching_paren(stmt, m.end() - 1) != len(stmt) - 2:
        return False
    return previous.rstrip().endswith((";", "{", "}", ")", ":", "else"))


def line_mutants(text, previous):
    """Every mutant of one line: (operator, the line after)."""
    inside, end = literal_spans(text)
    code, tail = text[:end], text[end:]
    out = []
    for name, pattern in OPERATORS:
        for m in re.finditer(pattern, code):
            a, b = m.span(1)
            if a in inside:
                continue
            token = m.group(1)
            if name == "relational":
                news = [RELATIONAL[token]]
            elif name == "logical":
                news = ["||" if token == "&&" else "&&"]
            elif name == "boolean":
                news = ["false" if token == "true" else "true"]
            elif name == "arithmetic":
                news = ["-" if token == "+" else "+"]
            else:
                if array_size(code, a):
                    continue
                value = int(token, 0)
                fmt = (lambda v: "0x%X" % v) if token[:2] in ("0x", "0X") else str
                news = [fmt(value + 1)] + ([fmt(value - 1)] if value > 0 else [])
            for new in news:
                out.append((name, code[:a] + new + code[b:] + tail))
    for m in re.finditer(r"\bif \(", code):
        close = matching_paren(code, m.end() - 1)
        if close > 0:
            cond = code[m.end():close]
            out.append(("negated if", code[:m.end()] + "!(" + cond + ")" + code[close:] + tail))
    if plain_call(code, previous):
        indent = code[:len(code) - len(code.lstrip())]
        out.append(("call dropped", indent + ";" + tail))
    return out


def blind_mutants(root, rev, compiled):
    """All mutants of the lines changed in the files of `compiled`, in a fixed order: dicts of
    file, line, op, before, after."""
    texts, out = {}, []
    for path, number, text in changed_lines(root, rev, compiled):
        if path not in texts:
            with open(os.path.join(root, path), encoding="utf-8") as f:
                texts[path] = f.read().split("\n")
        previous = ""
        for k in range(number - 2, -1, -1):
            if is_code_line(texts[path][k]):
                previous = texts[path][k][:literal_spans(texts[path][k])[1]]
                break
        for op, after in line_mutants(text, previous):
            out.append({"file": path, "line": number, "op": op, "before": text, "after": after})
    return out


def sample(mutants, count, seed):
    """`count` of the mutants picked at random with `seed` (all if count is 0), in file order,
    each with its id M01, M02, ..."""
    picked = list(mutants)
    if count and count < len(picked):
        picked = random.Random(seed).sample(picked, count)
    picked.sort(key=lambda m: (m["file"], m["line"], m["op"], m["after"]))
    for k, m in enumerate(picked, 1):
        m["id"] = "M%02d" % k
    return picked


def change(m, context=24):
    """The changed part of a mutant with a little of the line around it: (before, after)."""
    a, b = m["before"], m["after"]
    p = 0
    while p < min(len(a), len(b)) and a[p] == b[p]:
        p += 1
    s = 0
    while s < min(len(a), len(b)) - p and a[len(a) - 1 - s] == b[len(b) - 1 - s]:
        s += 1
    lo = max(0, p - context)
    while lo > 0 and a[lo - 1] != " ":
        lo -= 1
    lo = max(lo, len(a) - len(a.lstrip()))
    cut = lambda t, hi: ("…" if lo > len(t) - len(t.lstrip()) else "") + t[lo:hi].strip() + (
        "…" if hi < len(t.rstrip()) else "")
    return cut(a, min(len(a), len(a) - s + context)), cut(b, min(len(b), len(b) - s + context))


def table(rows, markdown):
    """The table of the mutants' results, as plain text or Markdown; without the simulation's
    column when it did not run (--units-only)."""
    simulated = any("sim" in m for m in rows)
    out = []
    if markdown:
        esc = lambda t: t.replace("|", "\\|")
        columns = ["", "where", "operator", "before → after"] + (
            ["simulation"] if simulated else []) + ["unit tests"]
        out.append(("| %s |" % " | ".join(columns)).replace("|  |", "| |", 1))
        out.append("|%s|" % "|".join("---" for _ in columns))
        for m in rows:
            before, after = change(m)
            cells = [m["id"], "`%s:%d`" % (m["file"], m["line"]), m["op"],
                     "`%s` → `%s`" % (esc(before), esc(after))] + (
                         [esc(m["sim"])] if simulated else []) + [esc(m.get("units", ""))]
            out.append("| %s |" % " | ".join(cells))
    else:
        for m in rows:
            before, after = change(m)
            out.append("%s %s:%d %s: %s -> %s" % (m["id"], m["file"], m["line"], m["op"],
                                                   before, after))
            if simulated:
                out.append("      simulation: %s%s" % (m["sim"], "; unit tests: " + m["units"]
                                                        if m.get("units") else ""))
            else:
                out.append("      unit tests: %s" % m.get("units", ""))
    return "\n".join(out)


def prepare_unit_build(src, unit_build, scratch, programs):
    """Configures and builds the unit test programs of the unchanged sources and runs them;
    exits when they do not build or do not pass, as no mutant could be judged then."""
    configure(src, unit_build, "g++", "TESTS")
    if not build_targets(unit_build, programs):
        sys.exit("the unit tests of the unchanged sources do not build (%s)" % unit_build)
    killed, what = run_unit_tests(unit_build, scratch, programs)
    if killed:
        sys.exit("the unit tests fail on the unchanged sources: " + what)


def judge_by_units(m, unit_build, scratch, programs, every_failure=False):
    """Builds the unit test programs with the mutant planted and runs them: m["units"] says
    killed (by what) or survived, m["killed"] whether it was killed."""
    if not build_targets(unit_build, programs):
        m["units"] = "does not compile"
        return
    killed, what = run_unit_tests(unit_build, scratch, programs, every_failure)
    m["units"] = "killed (%s)" % what if killed else "survived"
    m["killed"] = killed


def print_results(chosen, markdown, summary, started):
    """The table of the mutants (also in Markdown when asked) and the summary line."""
    print("\n" + table(chosen, False))
    if markdown:
        print("\n" + table(chosen, True))
    print("\n%s (%.0f min)" % (summary, (time.monotonic() - started) / 60))


def blind(args, root, scratch, src):
    """Plants each sampled mutant in the scratch copy, builds, runs the simulation (and the unit
    tests with --unit; only these with --units-only), and prints the results."""
    compiled = unit_test_files(root) if args.units_only else simulated_files(root)
    mutants = blind_mutants(root, args.blind, compiled)
    lines = {(m["file"], m["line"]) for m in mutants}
    chosen = sample(mutants, args.sample, args.seed)
    print("%d changed code lines since %s, %d mutants; %d picked with seed %d"
          % (len(lines), args.blind, len(mutants), len(chosen), args.seed), flush=True)
    if args.only:
        order = args.only.split(",")
        chosen = sorted((m for m in chosen if m["id"] in order), key=lambda m: order.index(m["id"]))
        print("of these only %s" % ", ".join(m["id"] for m in chosen), flush=True)
    if args.list:
        for m in chosen:
            print("%s %s:%d %s\n      %s\n   -> %s" % (m["id"], m["file"], m["line"], m["op"],
                                                     m["before"].strip(), m["after"].strip()))
        return 0
    if args.units_only:
        return blind_units(args, chosen, scratch, src)
    build = os.path.join(scratch, "build")
    unit_build = os.path.join(scratch, "build-unit")
    configure(src, build, "clang++", "FUZZERS")
    fuzz_targets = ["app_actions_fuzzer"]
    unit_targets = ["quillo_tests", "hookra_tests"]
    if not build_targets(build, fuzz_targets):
        sys.exit("the unchanged sources do not build (%s)" % build)
    target = os.path.join(build, "fuzz", "app_actions_fuzzer")
    # The simulation of the unchanged sources, to replay each finding on.
    unmutated = os.path.join(scratch, "app_actions_fuzzer.unmutated")
    shutil.copy2(target, unmutated)
    if args.unit:
        prepare_unit_build(src, unit_build, scratch, unit_targets)
    seeds = os.path.join(src, "fuzz", "corpus",
                         "settings_file" if args.seeds == "settings" else "app_actions")
    print("%d s each, from the %s seeds (scratch: %s)" % (args.seconds, args.seeds, scratch),
          flush=True)
    started = time.monotonic()
    for m in chosen:
        with mutant_planted(src, m):
            if not build_targets(build, fuzz_targets):
                m["sim"] = "does not compile"
            else:
                found, took, what, artifact = run_simulation(target, seeds, scratch, m["id"],
                                                              args.seconds)
                m["sim"] = "found in %.1f s: %s" % (took, what) if found else (
                    "missed in %d s" % args.seconds)
                if found and fails_unmutated(unmutated, artifact):
                    found = False
                    m["sim"] = "missed: failed in %.1f s on an input that fails the unchanged " \
                               "program too (%s)" % (took, what)
                m["found"] = found
                if args.unit:
                    judge_by_units(m, unit_build, scratch, unit_targets)
        print(table([m], False), flush=True)
    compiled = [m for m in chosen if "found" in m]
    summary = "%d mutants, %d compile: the simulation found %d of %d" % (
        len(chosen), len(compiled), sum(m["found"] for m in compiled), len(compiled))
    if args.unit:
        summary += ", the unit tests killed %d of %d" % (
            sum(m.get("killed", False) for m in compiled), len(compiled))
    print_results(chosen, args.markdown, summary, started)
    return 0


def blind_units(args, chosen, scratch, src):
    """--units-only: plants each mutant in the scratch copy, builds the unit test programs and
    runs them (no simulation is built or run); prints killed or survived per mutant."""
    unit_build = os.path.join(scratch, "build-unit")
    programs = list(UNIT_PROGRAMS)
    prepare_unit_build(src, unit_build, scratch, programs)
    print("the unit tests: %s (scratch: %s)" % (", ".join(programs), scratch), flush=True)
    started = time.monotonic()
    for m in chosen:
        with mutant_planted(src, m):
            judge_by_units(m, unit_build, scratch, programs, True)
        print(table([m], False), flush=True)
    compiled = [m for m in chosen if "killed" in m]
    summary = "%d mutants, %d compile: the unit tests killed %d of %d (compiling)" % (
        len(chosen), len(compiled), sum(m["killed"] for m in compiled), len(compiled))
    print_results(chosen, args.markdown, summary, started)
    return 0


# ---------------------------------------------------------------------------------------------


def handwritten(args, scratch, src):
    """Plants the faults of FAULTS one at a time and prints how soon the simulation finds each."""
    chosen = [f for f in FAULTS if not args.only or f[0] in args.only.split(",")]
    build = os.path.join(scratch, "build")
    configure(src, build, "clang++", "FUZZERS")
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
            hit, took, what, _ = run_simulation(target, seeds, scratch, name, args.seconds)
        finally:
            with open(path, "w", encoding="utf-8") as f:
                f.write(original)
        if hit:
            found += 1
            print("%-45s found in %6.1f s: %s" % (name, took, what), flush=True)
        else:
            print("%-45s not found in %d s" % (name, args.seconds), flush=True)
    print("%d of %d found" % (found, len(chosen)))
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--seconds", type=int, default=120)
    ap.add_argument("--seeds", choices=["settings", "actions"], default="settings")
    ap.add_argument("--only", default="")
    ap.add_argument("--keep", default="")
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--blind", default="", metavar="REV")
    ap.add_argument("--sample", type=int, default=20)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--unit", action="store_true")
    ap.add_argument("--units-only", action="store_true")
    ap.add_argument("--markdown", action="store_true")
    args = ap.parse_args()
    if (args.unit or args.units_only) and not args.blind:
        ap.error("--unit and --units-only go with --blind")
    root = subprocess.run(["git", "rev-parse", "--show-toplevel"], check=True,
                          capture_output=True, text=True).stdout.strip()
    if args.list and not args.blind:
        for name, path, _, _ in FAULTS:
            print("%-45s %s" % (name, path))
        return 0
    if args.list:
        return blind(args, root, None, None)

    scratch = args.keep or tempfile.mkdtemp(prefix="quillo-selftest-")
    src = os.path.join(scratch, "src")
    copy_sources(root, src)
    try:
        if args.blind:
            return blind(args, root, scratch, src)
        return handwritten(args, scratch, src)
    finally:
        if not args.keep:
            shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
