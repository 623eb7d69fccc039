// The simulated platform: the clock, the cursor the system keeps on the screen, the shell,
// the dialogs, the main window, the desktop, and the file store with the disk's faults. The
// pieces that report to the program under test call it back (sim_platform.cpp).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "support.h"
#include "testing/memory_app.h"

namespace quillo::sim {

// ---------------------------------------------------------------------------------------------
// The platform pieces the memory platform leaves to the tests.

class SimClock : public Clock {
public:
    void Sleep(std::uint32_t ms) override {
        now += ms;
        longest_sleep = ms > longest_sleep ? ms : longest_sleep;
        asleep += ms;
        longest_asleep = asleep > longest_asleep ? asleep : longest_asleep;
    }
    std::uint32_t longest_sleep = 0;   // the longest single pause
    std::uint32_t asleep = 0;          // pauses since the last pump, in a row
    std::uint32_t longest_asleep = 0;  // the longest such row
    // Every reading finds time moved on, as a fade loop that does not pump sees it.
    std::uint32_t TickCount() override { return now += 25; }
    std::uint32_t now = 0;
};

// The system keeps the cursor on the screen, wherever a program or the mouse sends it.
// Every reading is shown to the recognition model (Program::CursorRead).
class Program;
class SimCursor : public Cursor {
public:
    // The screen's own cursor follows this one, so the monitor under the pointer is this one's.
    SimCursor(Program& p, const MemoryScreen& screen, MemoryCursor& screen_cursor)
        : program_(p), screen_(screen), screen_cursor_(screen_cursor) {}
    Point Position() override;
    // The pointer stays on the monitors: on the second one when it is there and the point is
    // on it, else held inside the primary.
    void MoveTo(Point p) override {
        position = screen_.OnSecond(p) ? p
                                        : Point{p.x < 0 ? 0 : p.x > 1023 ? 1023 : p.x,
                                                p.y < 0 ? 0 : p.y > 767 ? 767 : p.y};
        screen_cursor_.Set(position);
    }
    Point position{300, 300};

private:
    Program& program_;
    const MemoryScreen& screen_;
    MemoryCursor& screen_cursor_;
};

// The shell records every launch, and the recognition model checks it as it happens.
class SimShell : public MemoryShell {
public:
    explicit SimShell(Program& p) : program_(p) {}
    void Open(const std::string& file, const std::string& dir) override;
    bool ParseScript(const std::string& command, int language_index) override;

private:
    Program& program_;
};

class SimDialogs : public Dialogs {
public:
    explicit SimDialogs(Program& p) : program_(p) {}
    void ShowError(const std::string& text) override;
    bool Confirm(const std::string& caption, const std::string& question) override;
    void ShowScriptError(const std::string& text) override;
    void Beep() override {}

private:
    Program& program_;
};

class SimWindow : public MemoryMainWindow {
public:
    explicit SimWindow(Program& p) : program_(p) {}
    void Close() override;
    void ExitProcess() override { throw ProcessEnded{}; }
    void ShowAbout(const std::string&, const std::string&, const std::string&) override;

private:
    Program& program_;
};

// The replayed clicks go through the hook library as injected input, at once.
class SimDesktop : public MemoryDesktop {
public:
    explicit SimDesktop(Program& p) : program_(p) {}
    void SynthesiseClick(MouseButton button, Point at) override;
    // The application under the cursor holds the button: it received the press.
    bool ButtonHeld(MouseButton button) override;
    std::vector<TopWindow> TopLevelWindows() override;

private:
    Program& program_;
};

// One file with the disk's faults.
// How the file meets the next start: another program holds it for a moment (a few reads) or
// throughout start-up, or it cannot be read at all; or it takes the file just after the start's
// first look and holds it through the rest of start-up (a sync client).
// (HeldNearlyTwoSeconds: eight reads, the last after 1,975 ms of the start's pauses.)
enum class StartFault {
    None,
    HeldForAMoment,
    HeldThroughout,
    Unreadable,
    HeldNearlyTwoSeconds,
    HeldAfterTheFirstLook
};

class SimStore : public FileStore {
public:
    FileRead Read(const std::string& path) override {
        ++reads;
        if (unreadable) {
            // Every write while the file cannot be read is refused before it reaches the disk.
            ++refusals;
            owed_wait = last_read_held = false;
            return FileRead::Unreadable();
        }
        if (held) {
            ++refusals;
            last_read_held = true;
            return FileRead::Held();
        }
        if (held_reads > 0) {
            --held_reads;
            // A hold met when the last look found the file free is waited out.
            if (!last_read_held) owed_wait = true;
            last_read_held = true;
            return FileRead::Held();
        }
        owed_wait = last_read_held = false;
        auto it = files.find(path);
        if (it == files.end()) return FileRead::Missing();
        // (A file that is not there cannot be taken: it is taken once a read has found it.)
        if (held_after_this_read) {
            held_after_this_read = false;
            held = true;
        }
        return FileRead::Of(it->second);
    }
    bool Replace(const std::string& path, const std::string& bytes) override {
        // A file held without sharing it for deletion cannot be replaced.
        if (read_only || refuse_next || held) {
            refuse_next = false;
            ++refusals;
            return false;
        }
        if (cut_next) {
            // The temporary file is written, the process dies before the rename.
            files[path + ".tmp"] = bytes;
            cut = true;
            throw ProcessEnded{};
        }
        if (halfway_next) {
            // The system stops the replace half-way and refuses to finish it: the old text
            // under the backup name, the new one under the temporary name, the file gone.
            halfway_next = false;
            ++refusals;
            ++halfway_stops;
            StopReplaceHalfWay(files, path, bytes);
            return false;
        }
        auto it = files.find(path);
        if (it != files.end() && it->second == bytes) ++unchanged_replaces;
        files[path] = bytes;
        // Whole text again: what a replace left beside the file goes.
        files.erase(path + ".tmp");
        files.erase(path + ".bak");
        return true;
    }
    // The temporary file before the backup: it was written after the backup's text.
    bool RestoreLeftover(const std::string& path) override {
        if (!PutLeftoverBack(files, path)) return false;
        ++restores;
        return true;
    }
    std::map<std::string, std::string> files;
    bool read_only = false, refuse_next = false, cut_next = false, unreadable = false;
    bool halfway_next = false;  // the next replace stops half-way
    int halfway_stops = 0;
    int restores = 0;  // leftovers put back in the file's place
    bool held = false;   // another program holds the file
    bool held_after_this_read = false;  // another program takes it once a read has found it
    int held_reads = 0;  // it lets go after this many reads
    // Whether the last read found the file held (a new process has found nothing yet), and
    // whether a hold of a few reads met after a read that found it otherwise has not been read
    // through: a program that gives up on it at once instead of waiting a moment refuses a
    // change the user made while a scanner glanced at the file.
    bool last_read_held = false;
    bool owed_wait = false;
    bool cut = false;
    int refusals = 0;
    int reads = 0;
    int unchanged_replaces = 0;                // replaces with the bytes the file held already
    StartFault next_start = StartFault::None;  // chosen during this run, met by the next start
};

}  // namespace quillo::sim
