// The invariants of the whole program, checked after every step, grouped by what they
// protect: the lists, the button the hook library watches, the window at rest, the command list,
// the recogniser, the trail, the file, and the script engine.
#include "invariants.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_list.h"
#include "commands/command_text.h"
#include "core/texts.h"
#include "program.h"
#include "shell/startup_lists.h"
#include "storage/number_syntax.h"
#include "storage/profile_document.h"
#include "symbols/recogniser.h"

namespace quillo::sim {

// ---------------------------------------------------------------------------------------------
// The comparisons (invariants.h).

bool ReadsBackAs(const std::string& held, const std::string& found) {
    return held == found || ValueAsRead(held) == found;
}

std::string SavedDifference(const SymbolTable& held, const SymbolTable& found) {
    char text[160];
    int kept = held.Count;
    while (kept > found.Count && held.Lengths[kept - 1] == 0) --kept;
    if (kept != found.Count) {
        std::snprintf(text, sizeof text, "%d symbols, not %d", found.Count, held.Count);
        return text;
    }
    for (int i = 0; i < found.Count; ++i) {
        if (held.Lengths[i] == 0) continue;
        if (held.Lengths[i] != found.Lengths[i] ||
            !std::equal(held.Directions[i].begin(), held.Directions[i].begin() + held.Lengths[i],
                        found.Directions[i].begin())) {
            std::snprintf(text, sizeof text, "symbol %d with other directions", i);
            return text;
        }
        if (!ReadsBackAs(held.Commands[i], found.Commands[i])) {
            return "symbol " + std::to_string(i) + " with the command \"" + found.Commands[i] +
                   "\", not \"" + held.Commands[i] + "\"";
        }
    }
    return {};
}

int DuplicateEntries(const std::vector<std::string>& entries) {
    std::vector<std::string> seen;
    int duplicates = 0;
    for (const std::string& entry : entries) {
        std::string f = FoldAsciiCase(entry);
        if (std::find(seen.begin(), seen.end(), f) != seen.end()) {
            ++duplicates;
        } else {
            seen.push_back(std::move(f));
        }
    }
    return duplicates;
}

bool SameTable(const SymbolTable& a, const SymbolTable& b) {
    return a.Count == b.Count && a.Lengths == b.Lengths && a.Directions == b.Directions &&
           a.Commands == b.Commands;
}

// A failed invariant: its message, the program's state and the file, then the end.
void Program::Fail(const char* format, ...) {
    std::fprintf(stderr, "\n*** invariant failed: ");
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    const SessionState& s = app_.state;
    std::fprintf(stderr,
                 "\n    Count=%d List1=%d List2=%d Stopped=%d recordings=%d Playing=%d "
                 "DraggingStart=%d Suspended=%d UseMouse=%d button code=%d depth=%d\n",
                 app_.table.Count, controls_.List1.Count(), controls_.List2.Count(), s.Stopped,
                 recordings_, s.Playing, s.DraggingStart, s.Suspended, controls_.UseMouse.Checked(),
                 sys_.hooks.button_code, depth_);
    std::fprintf(stderr,
                 "    disk: read-only=%d unreadable=%d held=%d held reads=%d refusals=%d\n",
                 store_.read_only, store_.unreadable, store_.held, store_.held_reads,
                 store_.refusals);
    std::fprintf(stderr, "    command list (\"%s\" typed):", controls_.MSL.Text().c_str());
    for (const std::string& entry : controls_.MSL.items) std::fprintf(stderr, " \"%s\"", entry.c_str());
    std::fprintf(stderr, "\n    gesture.ini:\n%s\n", File().c_str());
    std::abort();
}

// Every group, in this order after every step: of two invariants that fail at once, the same
// one speaks first.
void Program::Check(const char* where, ...) {
    char place[128];
    va_list args;
    va_start(args, where);
    std::vsnprintf(place, sizeof place, where, args);
    va_end(args);

    CheckLists(place);
    CheckButton(place);
    CheckAtRest(place);
    CheckCommandList(place);
    CheckRecogniser(place);
    CheckTrail(place);
    CheckWrites(place);
    CheckExcluded(place);
    CheckEngine(place);
    CheckFile(place);
}

// ---------------------------------------------------------------------------------------------
// The lists.

// The table within its bounds; List1 and List2 in step, exactly the symbols' lines (plus the
// one being recorded); a recording with Button1, Button3 and List1 disabled, and only one.
void Program::CheckLists(const char* place) {
    const SymbolTable& t = app_.table;
    MemoryControls& c = controls_;
    if (t.Count < 0 || t.Count > kMaxSymbols)
        Fail("%s: Count %d is outside 0..101", place, t.Count);
    for (int i = 0; i < kMaxSymbols; ++i) {
        if (t.Lengths[i] < 0 || t.Lengths[i] > kMaxDirections) {
            Fail("%s: symbol %d has %d directions", place, i, t.Lengths[i]);
        }
    }
    if (c.List1.Count() != c.List2.Count()) {
        Fail("%s: List1 has %d lines, List2 %d", place, c.List1.Count(), c.List2.Count());
    }
    const bool recording = RecordingRunsNow();
    if (!recording && recordings_ == 0 && c.List1.Count() != t.Count) {
        Fail("%s: the lists have %d lines for %d symbols", place, c.List1.Count(), t.Count);
    }
    if (recording && (c.List1.Count() <= t.Count || c.List1.Count() > kMaxSymbols)) {
        Fail("%s: the lists have %d lines while symbol %d is recorded", place, c.List1.Count(),
             t.Count);
    }
    for (int i = 0; i < c.List1.Count(); ++i) {
        if (c.List1.Item(i) != IntToText(i)) {
            Fail("%s: List1 line %d reads \"%s\"", place, i, c.List1.Item(i).c_str());
        }
        if (i < kMaxSymbols && c.List2.Item(i) != CommandDisplayText(t.Commands[i])) {
            Fail("%s: List2 line %d reads \"%s\" for the command \"%s\"", place, i,
                 c.List2.Item(i).c_str(), t.Commands[i].c_str());
        }
    }
    if (recording) {
        if (c.Button1.Enabled() || c.Button3.Enabled()) {
            Fail("%s: Button1 or Button3 enabled during a recording", place);
        }
        if (c.List1.Enabled() && !Skip().list1_during_recording) {
            Fail("%s: List1 enabled during a recording", place);
        }
    }
    if (recordings_ > 1 && !Skip().second_recording) {
        Fail("%s: %d recordings run at once", place, recordings_);
    }
}

// No two command-list entries equal with A to Z folded, beyond those the starting file held.
void Program::CheckCommandList(const char* place) {
    MemoryControls& c = controls_;
    if (started_ && DuplicateEntries(c.MSL.items) > start_duplicates_) {
        Fail("%s: the command list holds an entry twice (A to Z folded)", place);
    }
}

// ---------------------------------------------------------------------------------------------
// The button the hook library watches.

// The button code 0 while gestures are off or suspended, the chosen button's while they are on.
void Program::CheckButton(const char* place) {
    MemoryControls& c = controls_;
    // (A suspension shows as "Use mouse button" cleared: the box is what the user sees.)
    if (!c.UseMouse.Checked() && sys_.hooks.button_code != 0 &&
        !Skip().button_code_while_off) {
        Fail("%s: the hook library's button code is %d while gestures are off", place,
             sys_.hooks.button_code);
    }
    // While gestures are on and nothing suspends them, the library watches the chosen button;
    // only while a replay's own click goes through does it watch none.
    if (c.UseMouse.Checked()) {
        const int chosen = c.UseLeft.Checked()     ? 1
                           : c.UseMiddle.Checked() ? 2
                           : c.UseRight.Checked()  ? 3
                                                   : 0;
        const int code = sys_.hooks.button_code;
        if (code != chosen && !(code == 0 && replays_ > 0)) {
            Fail("%s: the hook library's button code is %d while button %d is chosen", place, code,
                 chosen);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The window at rest.

void Program::CheckAtRest(const char* place) {
    MemoryControls& c = controls_;
    // At rest (no loop runs, no box is open) the window is ready for the user's next step.
    if (started_ && depth_ <= 1 && boxes_ == 0) {
        if (!c.List1.Enabled() || !c.Button1.Enabled() || !c.Button3.Enabled()) {
            Fail("%s: at rest, List1 %s, Button1 %s, Button3 %s", place,
                 c.List1.Enabled() ? "enabled" : "disabled",
                 c.Button1.Enabled() ? "enabled" : "disabled",
                 c.Button3.Enabled() ? "enabled" : "disabled");
        }
        // Idle, the program takes every report the library posts, in order: none is held back.
        if (sys_.pump.held) Fail("%s: at rest, the hook library's reports are held back", place);
        // No recognition waits at rest: the window and the tray icon say so.
        // In the language the user reads in the box.
        const int language = c.Lang.ItemIndex() == 0 ? 0 : 1;
        const char* start = Text(TextId::StartCaption, language);
        if (c.Button1.Caption() != start || sys_.tray.Image() != TrayIconImage::Program) {
            Fail("%s: at rest, Button1 reads \"%s\" and the tray shows the %s icon", place,
                 c.Button1.Caption().c_str(),
                 sys_.tray.Image() == TrayIconImage::Program ? "program's" : "question-mark");
        }
        const char* record = Text(TextId::RecordCaption, language);
        if (c.Button2.Caption() != record) {
            Fail("%s: at rest, Button2 reads \"%s\", not \"%s\"", place,
                 c.Button2.Caption().c_str(), record);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The recogniser.

// No symbol without directions complete; between passes, the symbol the rules choose selected.
void Program::CheckRecogniser(const char* place) {
    const SymbolTable& t = app_.table;
    if (!Skip().empty_symbol) {
        // Whether a symbol without directions would count as complete in a recognition pass.
        const auto progress = app_.Progress;
        const int best = SelectLongestComplete(app_);
        app_.Progress = progress;
        if (best >= 0 && t.Lengths[best] == 0) {
            Fail("%s: symbol %d, without directions, is complete", place, best);
        }
        // Between the passes of a recognition, the recogniser would select the symbol that the
        // recognition rules choose, fired or not.
        if (!frames_.empty() && frames_.back().loop == Loop::Recognition &&
            frames_.back().anchored && ModelBest() != best) {
            Fail("%s: the recogniser selects symbol %d; the recognition rules choose %d", place,
                 best, ModelBest());
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The trail.

namespace {

// What the trail's label says for a command, as the user reads it: a script command's first
// statement that is not blank (its name when all are), a link or mail address as it stands,
// anything else the last part of its path; over 40 characters, the first 39 and "…".
std::string LabelOf(const std::string& command) {
    auto trim = [](std::string s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(0, 1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
        return s;
    };
    std::string what = trim(command);
    if (what.empty()) return what;
    if (what[0] == '*') {
        std::vector<std::string> fields;  // split at each ",," from the left
        std::string rest = what.substr(1);
        for (std::size_t at; (at = rest.find(",,")) != std::string::npos;) {
            fields.push_back(trim(rest.substr(0, at)));
            rest = rest.substr(at + 2);
        }
        fields.push_back(trim(rest));
        what = fields[0];
        for (std::size_t k = 1; k < fields.size(); ++k) {
            if (!fields[k].empty()) {
                what = fields[k];
                break;
            }
        }
    } else {
        std::string lower = what;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (lower.find("://") == std::string::npos && lower.rfind("mailto:", 0) != 0) {
            while (!what.empty() && (what.back() == '\\' || what.back() == '/')) what.pop_back();
            const std::size_t slash = what.find_last_of("\\/");
            if (slash != std::string::npos) what = what.substr(slash + 1);
            if (what.empty()) what = trim(command);  // nothing but separators
        }
    }
    std::vector<std::size_t> starts;  // where each UTF-8 character begins
    for (std::size_t i = 0; i < what.size(); ++i) {
        if ((static_cast<unsigned char>(what[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    if (starts.size() > 40) what = what.substr(0, starts[39]) + "\xE2\x80\xA6";
    return what;
}

}  // namespace

// The trail shows only while a stroke is drawn with gestures on and the trail switched on, and
// the window shows what the program last handed it.
void Program::CheckTrail(const char* where) {
    const MemoryTrailOverlay& trail = sys_.trail;
    if (started_ && app_.TrailOn != controls_.CheckBox3.Checked()) {
        Fail("%s: the trail is %s while its box is %s", where, app_.TrailOn ? "on" : "off",
             controls_.CheckBox3.Checked() ? "checked" : "clear");
    }
    if (trail.visible != app_.Trail.shown) {
        Fail("%s: the trail window is %s, the program has it %s", where,
             trail.visible ? "up" : "down", app_.Trail.shown ? "shown" : "hidden");
    }
    if (trail.inconsistent > 0) Fail("%s: a trail update claimed points it never handed", where);
    if (trail.idle > 0) Fail("%s: a trail update handed over nothing new to show", where);
    if (!trail.visible) return;
    const Frame::State* stroke = InnermostRecognition();
    if (!stroke) Fail("%s: the trail shows with no recognition running", where);
    if (!stroke->by_press) {
        Fail("%s: the trail shows for a recognition that no press of the gesture button began",
             where);
    }
    if (stroke->lost) Fail("%s: the trail shows for a stroke whose release was lost", where);
    if (!trail.points.empty() && trail.points.front() != stroke->start) {
        Fail("%s: the trail begins at (%d, %d), not where the stroke began (%d, %d)", where,
             trail.points.front().x, trail.points.front().y, stroke->start.x, stroke->start.y);
    }
    // The trail runs through places the pointer passed in this stroke, in the order it passed
    // them (some left out). Looked at once per update of the window: a long stroke's trail
    // holds a thousand points.
    if (trail.updates != trail_points_checked_) {
        trail_points_checked_ = trail.updates;
        if (trail.points.size() < trail_points_before_ && trail_points_before_ >= 1000) {
            ++g_action_count.trails_thinned;
        }
        trail_points_before_ = trail.points.size();
        std::size_t j = 0;
        for (const Point& p : trail.points) {
            while (j < stroke->passed.size() && stroke->passed[j] != p) ++j;
            if (j == stroke->passed.size()) {
                Fail("%s: the trail runs through (%d, %d), where the pointer was not, or not "
                     "in that order, in this stroke",
                     where, p.x, p.y);
            }
            ++j;
        }
    }
    // (The boxes show the settings once start-up has read them.)
    if ((started_ && !controls_.CheckBox3.Checked()) || !controls_.UseMouse.Checked() ||
        closing_ > 0) {
        Fail("%s: the trail shows while %s", where,
             !controls_.CheckBox3.Checked()  ? "it is switched off"
             : !controls_.UseMouse.Checked() ? "gestures are off or suspended"
                                             : "the program closes");
    }
    if (!trail.complete && !trail.label.empty()) {
        Fail("%s: the trail names \"%s\" while nothing would fire", where, trail.label.c_str());
    }
    // Once a pass has run, the label names the command of the symbol the recognition rules
    // chose there, and nothing when that symbol has none; a command bound since shows from the
    // next pass.
    const SymbolTable& t = app_.table;
    if (stroke->anchored && pass_best_ == ModelBest() &&
        (pass_best_ < 0 || t.Commands[pass_best_] == pass_command_)) {
        const std::string expected =
            pass_best_ >= 0 && !pass_command_.empty() ? LabelOf(pass_command_) : "";
        if (trail.label != expected) {
            Fail("%s: the trail names \"%s\", not \"%s\" of the symbol the rules choose (%d)",
                 where, trail.label.c_str(), expected.c_str(), pass_best_);
        }
    }
    if (trail.label != app_.Trail.label) {
        Fail("%s: the trail window names \"%s\", the program \"%s\"", where, trail.label.c_str(),
             app_.Trail.label.c_str());
    }
}

// ---------------------------------------------------------------------------------------------
// The file.

void Program::CheckWrites(const char* place) {
    // Waiting for a held file, the program pauses at most 400 ms at a time, and never longer in
    // a row than its patience at start-up (2 s) and one last pause.
    if (clock_.longest_sleep > 400) {
        Fail("%s: the program paused %u ms at once", place, clock_.longest_sleep);
    }
    if (clock_.longest_asleep > 2400) {
        Fail("%s: the program paused %u ms without taking a message", place,
             clock_.longest_asleep);
    }
    // A hold of a few reads that the program met just after finding the file free is waited
    // out within the read that met it (the waiting pauses do not take messages, so no check
    // comes between its looks).
    if (store_.owed_wait) {
        Fail("%s: a hold of the file for a few reads, met just after a read found it free, was "
             "not waited out",
             place);
    }
    // A write that changes nothing leaves the file alone: no replace, no new time stamp.
    if (store_.unchanged_replaces > 0) {
        Fail("%s: gesture.ini was replaced with the bytes it held", place);
    }
}

void Program::CheckFile(const char* place) {
    // A session that could not read the file at its start never writes to it: the file keeps
    // what it held before the fault, also once it reads again.
    if (model_read_only_ && File() != file_at_start_) {
        Fail("%s: a session that could not read gesture.ini changed it", place);
    }
    // A start that read the file (at once, or after waiting out a short hold) leaves the session
    // free to write; one that could not, read-only.
    if (started_ && settings_.ReadOnlySession() != model_read_only_) {
        Fail("%s: the session is %s, though start-up %s gesture.ini", place,
             model_read_only_ ? "free to write" : "read-only",
             model_read_only_ ? "could not read" : "read");
    }
    // Until start-up has loaded the file, the program holds less than it.
    if (started_ && recordings_ == 0 && !file_faults()) CheckReload(place);
}

// The file as it is now, loaded by a fresh start, gives the table, the commands and the
// command list that the program holds.
// A start that found gesture.ini missing and the text a replace stopped half-way left beside it
// begins from that text (the newer leftover, or the other one), never from the defaults.
void Program::CheckLeftoverTaken() {
    for (const std::string& text : leftover_texts_) {
        MemoryApp fresh;
        fresh.File() = text;
        LoadCommandList(fresh.settings, fresh.controls.MSL, fresh.sys.dialogs);
        LoadSymbols(fresh.settings, fresh.app.table, fresh.controls.List1, fresh.controls.List2,
                    fresh.sys.dialogs);
        if (SavedDifference(app_.table, fresh.app.table).empty() &&
            fresh.controls.MSL.items.size() == controls_.MSL.items.size()) {
            return;
        }
    }
    Fail("a start that found gesture.ini missing, its text left beside it, did not begin from "
         "that text");
}

void Program::CheckReload(const char* where) {
    const std::string file = File();
    if (verified_table_ && file == verified_file_ && SameTable(*verified_table_, app_.table) &&
        verified_msl_ == controls_.MSL.items) {
        return;
    }
    auto fresh = std::make_unique<MemoryApp>();
    fresh->File() = file;
    // The counts as the file holds them, before the start-up reads close its gaps.
    const std::int32_t entries = fresh->settings.ReadNumber("Messages", "NumOfMessages", 0);
    const std::int32_t num = fresh->settings.ReadNumber("Main", "Num", 0);
    LoadCommandList(fresh->settings, fresh->controls.MSL, fresh->sys.dialogs);
    LoadSymbols(fresh->settings, fresh->app.table, fresh->controls.List1, fresh->controls.List2,
                fresh->sys.dialogs);
    CheckCountKeys(where, entries, num, fresh->sys.dialogs.errors.empty());
    const std::string difference = SavedDifference(app_.table, fresh->app.table);
    if (!difference.empty()) Fail("%s: the file reloads %s", where, difference.c_str());
    if (controls_.MSL.items.size() != fresh->controls.MSL.items.size()) {
        Fail("%s: the command list reloads with %d entries, not %d", where,
             fresh->controls.MSL.Count(), controls_.MSL.Count());
    }
    // An entry added with blanks at an end is kept with them in the list until the next start.
    for (std::size_t k = 0; k < controls_.MSL.items.size(); ++k) {
        if (!ReadsBackAs(controls_.MSL.items[k], fresh->controls.MSL.items[k])) {
            Fail("%s: command-list entry %zu reloads as \"%s\", not \"%s\"", where, k,
                 fresh->controls.MSL.items[k].c_str(), controls_.MSL.items[k].c_str());
        }
    }
    verified_file_ = file;
    if (!verified_table_) verified_table_ = std::make_unique<SymbolTable>();
    *verified_table_ = app_.table;
    verified_msl_ = controls_.MSL.items;
}

// The count keys say how much the file holds: "NumOfMessages" the command list's entries, "Num"
// the symbols (those without directions at the end may be left out, as they are not written).
// Read as start-up reads them, so a hand-written count outside their range is taken as it reads.
void Program::CheckCountKeys(const char* where, std::int32_t entries, std::int32_t num,
                             bool symbols_read) {
    if (std::max(entries, 0) != controls_.MSL.Count()) {
        Fail("%s: NumOfMessages reads %d for %d command-list entries", where, entries,
             controls_.MSL.Count());
    }
    // A directions entry that does not read ends the table before the count.
    if (!symbols_read) return;
    const SymbolTable& t = app_.table;
    num = std::clamp<std::int32_t>(num, 0, kMaxSymbols);
    int written = t.Count;
    while (written > num && t.Lengths[written - 1] == 0) --written;
    if (num != written) Fail("%s: Num reads %d for %d symbols", where, num, t.Count);
}

// ---------------------------------------------------------------------------------------------
// The script engine.

void Program::CheckEngine(const char* place) {
    // The engine runs a command exactly while one it accepted has not ended; the program's box
    // for a rejected command came right after the rejection.
    if (engine_.Running() == scripts_.empty()) {
        Fail("%s: the script engine %s with %zu commands queued", place,
             engine_.Running() ? "runs a command" : "runs nothing", scripts_.size());
    }
    if (rejection_unshown_) Fail("%s: the script engine rejected a command; no box said so", place);
}

}  // namespace quillo::sim
